#include "forms/SteadyRepaint.h"

#include <QWidget>

namespace forms {

namespace {

    // About one refresh of a 60 Hz output.
    constexpr int beatMs = 16;

} // namespace

SteadyRepaint::SteadyRepaint(QWidget *window)
    : m_window(window)
{
    m_beat.setInterval(beatMs);
    connect(&m_beat, &QTimer::timeout, this, &SteadyRepaint::repaintAll);
}

void SteadyRepaint::start() { m_beat.start(); }

void SteadyRepaint::stop() { m_beat.stop(); }

void SteadyRepaint::repaintAll()
{
    if (!m_window)
        return;
    // A widget that lies under opaque children paints nothing of its own when it is updated:
    // each of them is updated, so that the whole window is drawn again.
    m_window->update();
    for (QWidget *child : m_window->findChildren<QWidget *>()) {
        if (!child->isWindow())
            child->update();
    }
}

} // namespace forms
