#pragma once

#include "DesktopInput.h"

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

// Input on KWin through its fake-input protocol, which KWin grants to a program whose desktop
// file asks for it (X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input); kwin-session writes one
// for this tool. The events reach Wayland and X11 clients alike.
class KWinFakeInput : public DesktopInput
{
public:
    KWinFakeInput() = default;
    ~KWinFakeInput() override;
    KWinFakeInput(const KWinFakeInput &) = delete;
    KWinFakeInput &operator=(const KWinFakeInput &) = delete;

    QString open() override;
    bool move(QPoint at) override;
    bool button(int code, bool down) override;
    bool key(int code, bool down) override;
    QString screenshot(const QString &file) override;

    // The tool's connection, whose events are read while it serves.
    wl_display *display() const { return m_display; }

private:
    bool sent();

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    org_kde_kwin_fake_input *m_input = nullptr;
};
