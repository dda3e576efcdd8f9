#pragma once

#include "DesktopInput.h"

#include <QList>
#include <QRect>

// Input on GNOME Shell through mutter's remote-desktop session, as remote-desktop servers do
// it: a pointer placed absolutely needs a screen-cast stream of the monitor it lies on, so the
// session records every monitor (nothing reads the streams).
class MutterInput : public DesktopInput
{
public:
    QString open() override;
    bool move(QPoint at) override;
    bool button(int code, bool down) override;
    bool key(int code, bool down) override;
    QString screenshot(const QString &file) override;

private:
    struct Stream
    {
        QString path;
        QRect place;
    };

    bool callSession(const QString &method, const QList<QVariant> &arguments);

    QString m_session;
    QList<Stream> m_streams;
};
