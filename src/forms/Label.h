#pragma once

#include "forms/Control.h"

class QFont;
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

    // Keeps the text on one line whose first `pixels` are left uncovered by a neighbour: a text
    // wider than that is shown in a smaller size of the font, down to the smallest in which
    // digits still read, instead of wrapping onto a line the box cannot show.
    void setSingleLine(int pixels);
    // The font the text is shown in now.
    QFont shownFont() const;

protected:
    void applyGeometry() override;
    void applyColors() override;

private:
    void fitText();

    void fitOneLine(const QRect &box);

    QLabel *m_label = nullptr;
    QString m_caption;
    int m_singleLineWidth = 0;
};

} // namespace forms
