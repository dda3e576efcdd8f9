#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace forms {

// Repaints a window, or a widget that covers one, and everything in it on a steady beat while it
// runs.
//
// sway shows a full-screen window on an output straight from the window's own buffer when
// nothing else is drawn there (direct scan-out). Version 1.7 then leaves the window out of the
// screen copies of that output, which screenshot tools and remote desktops read, until the
// window draws again: they keep showing what was composed before the window came, the bare
// desktop. A window that draws anew on every beat is composed into each copy.
class SteadyRepaint : public QObject
{
    Q_OBJECT

public:
    explicit SteadyRepaint(QWidget *window);

    void start();
    void stop();

private:
    void repaintAll();

    QPointer<QWidget> m_window;
    QTimer m_beat;
};

} // namespace forms
