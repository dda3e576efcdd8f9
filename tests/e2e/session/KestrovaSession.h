#pragma once

#include "harness/ProgramUnderTest.h"
#include "harness/XTool.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// One run of the real program on the test's display, driven as a person would: it starts the
// program, answers the greeting, finds the main window, clicks its buttons and waits for the
// overlay and for the main window to come back. Calls that can fail return false or an empty
// value and leave the reason in error(), ready for QVERIFY2.
class KestrovaSession
{
public:
    // The greeting box's title and the caption of the main window and of the overlay.
    static const QString greetingTitle;
    static const QString windowTitle;

    KestrovaSession();
    ~KestrovaSession();

    XTool &x() { return m_x; }
    ProgramUnderTest &program() { return m_program; }
    QString error() const { return m_error; }

    // Starts the program and waits for its greeting box, without answering it.
    bool startToGreeting(const QStringList &arguments = {});
    // Starts the program, answers the greeting with Return and waits for the main window.
    bool start(const QStringList &arguments = {});
    std::optional<XTool::WindowId> greetingWindow() const { return m_greeting; }
    XTool::WindowId mainWindow() const { return m_main; }
    // The main window's client area on the screen.
    QRect mainClient();
    QSize screenSize();

    // Clicks a point of the main window's client area, in pixels.
    bool clickInMain(QPoint client, XTool::Button button = XTool::Button::Left, int count = 1);
    // Clicks Start and waits until the overlay covers the screen.
    bool startCapture();
    // Waits until the overlay covers the screen (and has had a moment to take the keyboard).
    bool waitForOverlay();
    // Presses keys and waits until the overlay has gone and the main window is back.
    bool finishCapture(const QString &keys);
    // The picture as the main window's viewport shows it, scrolled to the top-left corner.
    QImage viewport(QSize pictureSize);
    // `area` of the screen (all of it when null) once two screenshots in a row agree.
    QImage steadyShot(const QRect &area = QRect());
    // The pixel position of the viewport's top-left corner in the main window's client area.
    static QPoint viewportOrigin();
    // The centres of the main window's buttons, in client pixels.
    static QPoint startButton();
    static QPoint saveButton();
    static QPoint copyButton();
    static QPoint exitButton();

    // Twips per pixel on the test's display: 1440 over the dots per inch with-display set.
    static double twipsPerPixel();
    // A length or place in twips as the program shows it in pixels (halves to even).
    static int pixels(double twips);

    // Waits a little for the display to settle (repaints after a window change).
    static void settle(int ms = 150);

private:
    bool fail(const QString &message);
    std::optional<XTool::WindowId> findOverlay();
    bool waitForMainShown(int timeoutMs);

    XTool m_x;
    ProgramUnderTest m_program;
    std::optional<XTool::WindowId> m_greeting;
    XTool::WindowId m_main = 0;
    QString m_error;
};
