#pragma once

#include "platform/screen/ScreenSource.h"

#include <QSize>
#include <QString>

// A screen that cannot be read, as a Wayland session without screen copy or portal is: either
// it has no size at all, or every read fails; each time it says why (or says nothing).
class UnreadableScreen : public platform::ScreenSource
{
public:
    UnreadableScreen(QSize size, QString reason);

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;
    QString failure() const override;

private:
    QSize m_size;
    QString m_reason;
};
