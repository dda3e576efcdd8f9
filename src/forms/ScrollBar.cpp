/*
 * Wraps a Qt scroll bar as a control and splits its one signal for a new value into two, by
 * whether the thumb is held down.
 */
#include "forms/ScrollBar.h"

#include "forms/Container.h"

#include <QScrollBar>

namespace forms {

ScrollBar::ScrollBar(
    Container &container, const QString &name, const Geometry &geometry, Orientation orientation)
    : Control(container, name, geometry)
{
    m_bar = new QScrollBar(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical,
        parentWidgetFor(container));
    connect(m_bar, &QScrollBar::valueChanged, this, [this] {
        if (m_bar->isSliderDown())
            emit scrolled();
        else
            emit changed();
    });
    // While dragging, only scrolled was emitted, so the release reports the final value, even if
    // the thumb came back to where it started.
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] { emit changed(); });
    attachWidget(m_bar, true);
}

int ScrollBar::min() const { return m_bar->minimum(); }

void ScrollBar::setMin(int min) { m_bar->setMinimum(min); }

int ScrollBar::max() const { return m_bar->maximum(); }

// Qt pulls a value above the new maximum down to it, which emits changed as well.
void ScrollBar::setMax(int max) { m_bar->setMaximum(max); }

int ScrollBar::value() const { return m_bar->value(); }

void ScrollBar::setValue(int value) { m_bar->setValue(value); }

void ScrollBar::setSmallChange(int step) { m_bar->setSingleStep(step); }

void ScrollBar::setLargeChange(int step) { m_bar->setPageStep(step); }

} // namespace forms
