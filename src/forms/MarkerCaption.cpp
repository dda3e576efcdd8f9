#include "forms/MarkerCaption.h"

#include "forms/Colors.h"
#include "forms/MarkerWindowFlags.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace forms {

namespace {

    // Room round the text inside the box's one-pixel border.
    constexpr int paddingX = 8;
    constexpr int paddingY = 2;

    // The colours of the overlay's size readout, which the user has just seen beside the frame.
    const QColor captionBack = RGB(255, 255, 192);

} // namespace

MarkerCaption::MarkerCaption()
    : QWidget(nullptr, markerWindowFlags())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(captionFont());
    // Close beside the region, a shadow would fall on it.
    platform::castNoShadow(std::uintptr_t(winId()));
}

QFont MarkerCaption::captionFont()
{
    // The program's font, larger and bold, so that the seconds read at a glance.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    else
        font.setPixelSize(font.pixelSize() * 3 / 2);
    font.setBold(true);
    return font;
}

QSize MarkerCaption::sizeFor(const QString &text)
{
    const QFontMetrics metrics(captionFont());
    return QSize(metrics.horizontalAdvance(text) + 2 * (paddingX + 1),
        metrics.height() + 2 * (paddingY + 1));
}

void MarkerCaption::setText(const QString &text)
{
    m_text = text;
    update();
}

void MarkerCaption::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), captionBack);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void MarkerCaption::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

} // namespace forms
