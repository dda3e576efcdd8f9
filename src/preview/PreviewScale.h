#pragma once

namespace preview {

// How the preview fits a large picture: both sides shrink together in steps of 0.9 while the
// width is more than 12000 twips, then while the height is more than 9000; each step multiplies
// the values as they were stored, in single precision. A picture that fits is shown at its own
// size; one that needed a step is stretched to the shrunken size.
struct PreviewScale
{
    static constexpr double widest = 12000;
    static constexpr double highest = 9000;
    static constexpr double step = 0.9;

    float width = 0;
    float height = 0;
    bool stretch = false;

    void fit();
};

} // namespace preview
