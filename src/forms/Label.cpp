#include "forms/Label.h"

#include "forms/Colors.h"
#include "forms/Container.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace forms {

Label::Label(
    Container &container, const QString &name, const Geometry &geometry, const Style &style)
    : Control(container, name, geometry)
{
    m_label = new QLabel(parentWidgetFor(container));
    m_label->setAutoFillBackground(true);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(style.alignment == Alignment::Center ? Qt::AlignHCenter | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignTop);
    if (style.border == ControlBorder::FixedSingle) {
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setLineWidth(1);
        m_label->setAlignment(Qt::AlignCenter);
    }
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->lower();
    setBackColor(systemColor(SystemColor::ButtonFace));
    setForeColor(systemColor(SystemColor::WindowText));
    attachWidget(m_label, false);
}

namespace {
    // Below this a Chinese character can no longer be read on the screen.
    constexpr int smallestPixelSize = 9;
    // Digits and a few Latin letters, having fewer strokes, still read one size smaller.
    constexpr int smallestSingleLinePixelSize = 8;
} // namespace

void Label::setSingleLine(int pixels)
{
    m_singleLineWidth = pixels;
    m_label->setWordWrap(pixels <= 0);
    fitText();
}

QFont Label::shownFont() const { return m_label->font(); }

void Label::fitOneLine(const QRect &box)
{
    const QFont full = QApplication::font();
    QFont font = full;
    // A pixel of room on the right, so that the last digit never touches the neighbour.
    const int width = std::min(box.width(), m_singleLineWidth) - 2;
    int size = QFontInfo(font).pixelSize();
    while (size > smallestSingleLinePixelSize
        && QFontMetrics(font).horizontalAdvance(m_caption) > width) {
        font.setPixelSize(--size);
    }
    m_label->setFont(font);
    // A smaller text stands on the same baseline as the full-size texts beside it.
    const int lower = QFontMetrics(full).ascent() - QFontMetrics(font).ascent();
    m_label->setContentsMargins(0, std::max(0, lower), 0, 0);
}

void Label::setCaption(const QString &caption)
{
    m_caption = caption;
    m_label->setText(caption);
    fitText();
}

void Label::applyGeometry()
{
    Control::applyGeometry();
    fitText();
}

void Label::fitText()
{
    if (!m_label)
        return;
    QFont font = QApplication::font();
    m_label->setFont(font);
    const QRect box = pixelRect();
    if (box.isEmpty() || m_caption.isEmpty())
        return;
    if (m_singleLineWidth > 0) {
        fitOneLine(box);
        return;
    }
    int size = QFontInfo(font).pixelSize();
    while (size > smallestPixelSize && m_label->heightForWidth(box.width()) > box.height()) {
        font.setPixelSize(--size);
        m_label->setFont(font);
    }
}

void Label::applyColors()
{
    if (!m_label)
        return;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, backColor());
    palette.setColor(QPalette::WindowText, foreColor());
    m_label->setPalette(palette);
}

} // namespace forms
