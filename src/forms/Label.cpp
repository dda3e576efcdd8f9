#include "forms/Label.h"

#include "forms/Colors.h"
#include "forms/Container.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

namespace forms {

Label::Label(
    Container &container, const QString &name, const Geometry &geometry, const Style &style)
    : Control(container, name, geometry)
{
    m_label = new QLabel(container.contentWidget());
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
} // namespace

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
