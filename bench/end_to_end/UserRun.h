#pragma once

#include "XSession.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class Figures;

// One run of the real program, driven as a user drives it: start it, answer the greeting, Start,
// mark the whole screen and take it with Return, open the preview, Start again (which closes
// the preview) and take the frame one pixel further right, save the picture, exit. Each step is
// timed on the X protocol from the input that begins it to what the user sees; the program's memory
// is read once every state has settled.
class UserRun
{
public:
    UserRun(XSession &x, const std::vector<std::uint32_t> &desktop, Figures &figures);
    ~UserRun();

    // Runs the program `binary`, saving into `fileName`. False with error() on a step that did
    // not happen within its bound.
    bool run(const std::string &binary, const std::string &fileName);
    std::string error() const { return m_error; }

private:
    bool fail(const std::string &message);
    std::uint32_t desktopAt(int x, int y) const;
    bool overlayPainted(int x, int y);
    // Whether the viewport shows the desktop from (shift, 0) on.
    bool pictureShown(int shift);
    void settled(const std::string &state);
    // Splits Start -> overlay painted where the main window's frame was unmapped.
    void addShares(const std::string &capture, double clicked, double painted);
    void clickInMain(int x, int y, int count = 1);
    void stop();

    bool greetingToMain();
    bool firstCapture();
    bool secondCapture();
    bool preview();
    bool save(const std::string &fileName);

    XSession &m_x;
    const std::vector<std::uint32_t> &m_desktop;
    Figures &m_figures;
    pid_t m_process = 0;
    xcb_window_t m_mainFrame = 0;
    int m_mainX = 0;
    int m_mainY = 0;
    std::string m_error;
};
