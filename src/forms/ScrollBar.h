#pragma once

#include "forms/Control.h"

class QScrollBar;

namespace forms {

// A scroll bar. Its range uses Qt's 32-bit integers, so a range beyond 16 bits neither overflows
// nor needs clamping. `changed` comes for every change of value except while the thumb is being
// dragged, where `scrolled` comes at each move instead; releasing the thumb gives `changed`.
class ScrollBar : public Control
{
    Q_OBJECT

public:
    enum class Orientation { Horizontal, Vertical };

    ScrollBar(Container &container, const QString &name, const Geometry &geometry,
        Orientation orientation);

    int min() const;
    void setMin(int min);
    int max() const;
    void setMax(int max);
    int value() const;
    void setValue(int value);
    void setSmallChange(int step);
    void setLargeChange(int step);

signals:
    void changed();
    void scrolled();

private:
    friend struct TestingWidgets;

    QScrollBar *m_bar = nullptr;
};

} // namespace forms
