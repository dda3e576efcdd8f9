#pragma once

#include <QString>
#include <QWidget>

namespace forms {

// The caption of DesktopMarker: a small box with a short text (the countdown's seconds) in the
// program's font, beside the outline, over every other window. It never takes the keyboard; a
// press on it is the one input the marker keeps for itself.
class MarkerCaption : public QWidget
{
    Q_OBJECT

public:
    MarkerCaption();

    // The box's size for `text`.
    static QSize sizeFor(const QString &text);

    void setText(const QString &text);
    QString text() const { return m_text; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static QFont captionFont();

    QString m_text;
};

} // namespace forms
