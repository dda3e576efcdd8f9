#pragma once

#include <QObject>

// Adds up the area a widget is asked to repaint, and how many times: installed as an event
// filter on the widget whose painting is measured.
class PaintMeter : public QObject
{
public:
    qint64 area = 0;
    int paints = 0;

    void reset()
    {
        area = 0;
        paints = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
