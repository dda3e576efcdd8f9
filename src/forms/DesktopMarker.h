#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace forms {

class MarkerCaption;
class MarkerOutline;

// Marks a region on the live desktop while the user goes on working with the windows below: a
// thin outline just outside the region and a small caption beside it, both above every other
// window. The outline lets every press and key through to the windows below; the caption takes
// a press for itself (and says so), and neither ever takes the keyboard. Places are given in
// pixels of the desktop, counted from its top-left corner, as the selection counts them.
class DesktopMarker : public QObject
{
    Q_OBJECT

public:
    // The outline's width, just outside the region.
    static const int outlineWidth;

    DesktopMarker();
    ~DesktopMarker() override;
    DesktopMarker(const DesktopMarker &) = delete;
    DesktopMarker &operator=(const DesktopMarker &) = delete;

    // The outputs of the desktop, in its pixels.
    static QList<QRect> outputs();
    // The size of the caption's box for `caption`.
    static QSize captionSize(const QString &caption);

    // Whether the window system lets the marker stand where it belongs (see
    // platform::windowsStandWherePut()); where it does not, show() shows nothing.
    static bool canShow();

    void show(const QRect &region, const QRect &captionBox, const QString &caption);
    void setCaption(const QString &caption);
    void hide();

    QString caption() const;
    bool isShown() const;
    // What the window system shows of the marker, for the wait until it has left the screen:
    // whether the caption is on the screen, the place of the whole marker and of the caption in
    // pixels of the desktop, and the caption's native window.
    bool isOnScreen() const;
    QRect frameRectOnScreen() const;
    QRect clientRectOnScreen() const;
    std::uintptr_t nativeWindow() const;

signals:
    void captionPressed();

private:
    friend struct TestingWidgets;

    // Where the desktop's top-left corner lies among Qt's screen coordinates.
    static QPoint desktopOrigin();

    std::array<std::unique_ptr<MarkerOutline>, 4> m_outline;
    std::unique_ptr<MarkerCaption> m_caption;
};

} // namespace forms
