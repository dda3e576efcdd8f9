#pragma once

#include "platform/screen/ScreenSource.h"
#include "platform/screen/Surface.h"

#include <cstdint>
#include <memory>

namespace platform {

// The few calls with which the capture reads the screen: a window handle names the desktop, a
// device context is a Surface, and a pixel copy goes from one surface to another. Each call
// returns whether it did its work; the capture needs only the copy's answer, and
// screenReadFailure() gives the reason when it is false.

struct HWND
{
    std::uintptr_t value = 0;
};
using HDC = Surface *;

struct RECT
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The raster operation of a plain copy.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

HWND GetDesktopWindow();
// A surface reading the screen; nullptr when the handle is not the desktop's.
HDC GetDC(HWND window);
// The desktop's rectangle in device pixels: left and top 0, right and bottom its width and height.
bool GetWindowRect(HWND window, RECT *rect);
int ReleaseDC(HWND window, HDC surface);

// Copies width x height pixels from `source` at (sourceX, sourceY) to `target` at (x, y). Only
// SRCCOPY is known. A copy never reads or writes outside either surface: a target pixel with no
// source pixel behind it keeps its colour. Returns false when nothing could be copied.
bool BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
    std::uint32_t rop);

// Why the screen could not be read the last time it failed, in words for the user.
QString screenReadFailure();

// Reads `area` of the screen (in desktop pixels) into `target`, which it sizes to the area.
// Returns false when the screen could not be read.
bool readScreen(const QRect &area, QImage &target);
// The outputs of the desktop as the screen was last read, each at its logical place and its
// place in the picture; empty where the screen source does not tell them apart (X11, tests).
QList<CapturedOutput> screenOutputs();

// True while the screen is read from the running window system, not from a picture a test
// installed.
bool screenIsLive();

// Whether the live screen may be read again and again (see ScreenSource::canBeWatched), as
// the source that knows the desktop says.
bool screenCanBeWatched();

// Makes the backend for the running window system, given Qt's name for it. The backends stand
// in libraries of their own above this one, one for each window system, and the program hands
// in the choice among them at start (platform/ScreenBackends.h). Until it does, Qt's own
// grabbing reads the screen, as it does on Qt's offscreen platform anyway.
using ScreenBackendChoice = std::unique_ptr<ScreenSource> (*)(const QString &platform);
void setScreenBackendChoice(ScreenBackendChoice choice);

// Replaces the screen backend (tests install a generated desktop image). Passing nullptr goes
// back to the backend for the running window system.
void installScreenSource(std::unique_ptr<ScreenSource> source);

} // namespace platform
