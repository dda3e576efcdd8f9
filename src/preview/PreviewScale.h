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
    // The tool window's outer size adds room for its slim title bar and its frame around the
    // picture, which stays at the window's top-left client corner.
    static constexpr double frameWidth = 100;
    static constexpr double frameHeight = 350;

    float width = 0;
    float height = 0;
    bool stretch = false;

    void fit();

    // The preview window's outer size for the picture area as fit() left it.
    double windowWidth() const { return width + frameWidth; }
    double windowHeight() const { return height + frameHeight; }
};

} // namespace preview
