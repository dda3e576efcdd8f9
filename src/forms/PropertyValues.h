#pragma once

namespace forms {

// The unit in which a container measures the controls inside it and reports mouse positions.
enum class ScaleMode { Twips, Pixels };

// A window's frame: sizable with a title bar, a fixed tool window with a slim title bar, or none.
enum class FormBorder { None, Sizable, FixedToolWindow };

// A picture box's or label's own border line.
enum class ControlBorder { None, FixedSingle };

// Flat controls draw a plain one-pixel line as their border, three-dimensional ones a sunken
// two-pixel bevel.
enum class Appearance { Flat, ThreeD };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

enum class StartUpPosition { WindowsDefault, CenterScreen };

enum class ShowMode { Modeless, Modal };

enum class Alignment { Left, Center };

// A control's place and size as its definition gives them, in its container's unit.
struct Geometry
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

} // namespace forms
