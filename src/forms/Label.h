#pragma once

#include "forms/Control.h"

class QLabel;

namespace forms {

// A label: text on an opaque background, wrapped within its width. The box keeps its size: a text
// that does not fit it in the default font is shown in a smaller size of it, down to a size that
// can still be read, so that no line is cut off. Labels are drawn below the controls that have
// windows of their own, and clicks go through them to what lies beneath.
class Label : public Control
{
    Q_OBJECT

public:
    struct Style
    {
        Alignment alignment = Alignment::Left;
        ControlBorder border = ControlBorder::None;
    };

    Label(Container &container, const QString &name, const Geometry &geometry, const Style &style);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void applyGeometry() override;
    void applyColors() override;

private:
    void fitText();

    QLabel *m_label = nullptr;
    QString m_caption;
};

} // namespace forms
