#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

// Drives and reads the X display of an end-to-end run with the command-line tools a person
// would use there: xdotool for input and for finding windows, xwininfo for geometry, wmctrl for
// close requests through the window manager, ImageMagick for screenshots and xclip for the
// clipboard. Input goes through the XTEST extension, so the program under test receives real
// events, not synthetic ones it could tell apart. Every command has a timeout, so a broken
// display makes a test fail with a message instead of hanging.
//
// Calls that can fail return false, an empty value or std::nullopt and leave the reason in
// lastError():
//
//   QVERIFY2(x.key("Return"), qPrintable(x.lastError()));
class XTool
{
public:
    using WindowId = quint32;

    enum class Button { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

    // What one command did.
    struct Result
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;

        bool ok() const { return finished && exitCode == 0; }
    };

    static constexpr int defaultTimeoutMs = 10000;

    explicit XTool(int timeoutMs = defaultTimeoutMs);
    ~XTool();
    XTool(const XTool &) = delete;
    XTool &operator=(const XTool &) = delete;

    // The keyboard. `keys` holds one or more xdotool key names separated by spaces, each of
    // which may carry modifiers: "Return", "ctrl+c", "shift+Right shift+Right".
    bool key(const QString &keys);
    bool keyDown(const QString &key);
    bool keyUp(const QString &key);
    bool type(const QString &text);

    // The pointer, in root window coordinates.
    bool mouseMove(int x, int y);
    bool mouseMove(const QPoint &point) { return mouseMove(point.x(), point.y()); }
    std::optional<QPoint> mouseLocation();
    bool mouseDown(Button button = Button::Left);
    bool mouseUp(Button button = Button::Left);
    // `count` clicks in a row; two make a double click.
    bool click(Button button = Button::Left, int count = 1);

    // Windows, found by a regular expression on their title. An empty list is not an error.
    QList<WindowId> searchWindows(const QString &nameRegex, bool onlyVisible = true);
    std::optional<WindowId> waitForWindow(
        const QString &nameRegex, int timeoutMs = defaultTimeoutMs);
    bool waitForNoWindow(const QString &nameRegex, int timeoutMs = defaultTimeoutMs);
    // The client area on the screen, without the window manager's frame.
    QRect windowGeometry(WindowId window);
    // The window with the window manager's frame around it, from the frame's extents that the
    // window manager sets on the window (_NET_FRAME_EXTENTS); the client area where it sets none.
    QRect frameGeometry(WindowId window);
    // Asks for the window to be moved to `topLeft`; the window manager places it there as it
    // sees fit, and some time later.
    bool moveWindow(WindowId window, QPoint topLeft);
    std::optional<WindowId> activeWindow();
    bool activate(WindowId window);
    // Asks the window manager to close the window (_NET_CLOSE_WINDOW through wmctrl), which
    // sends the client WM_DELETE_WINDOW exactly as the title bar's close button does.
    bool closeWindow(WindowId window);

    // What the screen shows, as Format_RGB32.
    QImage screenshot();
    // What the screen shows inside the window's client area. It is cut from a screenshot, so
    // any window lying on top of it shows, just as a person would see it.
    QImage windowShot(WindowId window);

    // The clipboard selection.
    QStringList clipboardTargets();
    QByteArray clipboardData(const QString &target);
    QImage clipboardImage(const QString &mime = QStringLiteral("image/png"));
    QString clipboardText();
    // Makes an xclip process owner of the clipboard with `text`; it serves the text until
    // another client takes the clipboard over or this object goes away.
    bool setClipboardText(const QString &text);

    // Runs any command with this object's timeout.
    Result run(const QString &program, const QStringList &arguments, const QByteArray &input = {});

    QString lastError() const { return m_lastError; }

    static QString hexId(WindowId window);

private:
    bool runChecked(const QString &program, const QStringList &arguments,
        QByteArray *output = nullptr, const QByteArray &input = {});
    bool fail(const QString &message);
    void stopClipboardOwner();

    int m_timeoutMs;
    QString m_lastError;
    std::unique_ptr<QProcess> m_clipboardOwner;
};
