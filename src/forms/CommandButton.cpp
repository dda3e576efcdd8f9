/*
 * Shows a button as a QToolButton and passes its presses on as the control's own signal. The
 * constructor makes the widget, colours it and hands it to Control, which places and shows it; the
 * setters keep the given value and update the widget.
 */
#include "forms/CommandButton.h"

#include "forms/Colors.h"
#include "forms/Container.h"
#include "forms/PictureScale.h"
#include "forms/Screen.h"

#include <QToolButton>

namespace forms {

CommandButton::CommandButton(Container &container, const QString &name, const Geometry &geometry)
    : Control(container, name, geometry)
{
    m_button = new QToolButton(parentWidgetFor(container));
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setAutoRaise(false);
    m_button->setAutoFillBackground(true);
    connect(m_button, &QToolButton::clicked, this, [this] { emit clicked(); });
    // Reaches applyColors() below, so the widget must exist by now.
    setBackColor(systemColor(SystemColor::ButtonFace));
    attachWidget(m_button, true);
}

void CommandButton::setCaption(const QString &caption)
{
    m_caption = caption;
    m_button->setText(caption);
}

void CommandButton::setPicture(const QPixmap &picture)
{
    // Kept unscaled, so picture() returns what was set and setting it again does not scale twice.
    m_picture = picture;
    // The picture keeps its size in twips, as the caption beside it does.
    const QPixmap shown
        = QPixmap::fromImage(PictureScale::scaled(picture.toImage(), Screen::twipsPerPixelX()));
    m_button->setIcon(QIcon(shown));
    m_button->setIconSize(shown.size());
}

void CommandButton::click() { m_button->click(); }

void CommandButton::applyColors()
{
    if (!m_button)
        return;
    QPalette palette = m_button->palette();
    palette.setColor(QPalette::Button, backColor());
    palette.setColor(QPalette::Window, backColor());
    m_button->setPalette(palette);
}

} // namespace forms
