#pragma once

#include <cstdint>

// The module snap: the selection state that the overlay writes and the capture run reads after
// the overlay has been hidden. It lives for the whole run of the program and carries over from
// one capture to the next.
struct Snap
{
    // Flags are 16-bit integers: -1 for true and 0 for false.
    static constexpr std::int16_t True = -1;
    static constexpr std::int16_t False = 0;

    // Corner 1 (the frame's top-left corner) and corner 2 of the selection, in pixels of the
    // grabbed desktop. Neither clamped to the screen nor kept in order. They come first, so that
    // a selection can be written as its four corner values.
    std::int32_t SelX1 = 0;
    std::int32_t SelY1 = 0;
    std::int32_t SelX2 = 0;
    std::int32_t SelY2 = 0;

    // The size of the region to take, as the frame shows it.
    std::int32_t SelWidth = 0;
    std::int32_t SelHeight = 0;

    // -1 when the overlay was left with ENTER, else 0.
    std::int16_t CaptureAccepted = False;
    // 0 until the first accepted capture, then -1 for good.
    std::int16_t HasPicture = False;

    // The overlay was left with T: the region is to be taken from the live screen once the
    // countdown has run, instead of from the frozen picture.
    bool CountdownAsked = false;
    // The countdown's length, which the command line may set.
    static constexpr std::int32_t fewestCountdownSeconds = 1;
    static constexpr std::int32_t mostCountdownSeconds = 60;
    static constexpr std::int32_t defaultCountdownSeconds = 3;
    std::int32_t CountdownSeconds = defaultCountdownSeconds;

    bool operator==(const Snap &) const = default;
};
