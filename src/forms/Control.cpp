#include "forms/Control.h"

#include "forms/Container.h"
#include "forms/Form.h"
#include "forms/WholeNumbers.h"

#include <QWidget>

#include <algorithm>

namespace forms {

Control::Control(Container &container, const QString &name, const Geometry &geometry)
    : m_container(container)
    , m_name(name)
    , m_geometry(geometry)
{
    setObjectName(name);
    // The form is the control's parent only so that it can be found by name; the control is a
    // member of the form's definition and is destroyed with it, before the form's own QObject.
    setParent(&form());
    form().registerControl(this);
}

Control::~Control()
{
    form().unregisterControl(this);
    delete m_widget;
}

Form &Control::form() const { return m_container.form(); }

void Control::setLeft(double left)
{
    move(left, m_geometry.top, m_geometry.width, m_geometry.height);
}

void Control::setTop(double top)
{
    move(m_geometry.left, top, m_geometry.width, m_geometry.height);
}

void Control::setWidth(double width)
{
    move(m_geometry.left, m_geometry.top, width, m_geometry.height);
}

void Control::setHeight(double height)
{
    move(m_geometry.left, m_geometry.top, m_geometry.width, height);
}

void Control::move(double left, double top)
{
    move(left, top, m_geometry.width, m_geometry.height);
}

void Control::move(double left, double top, double width, double height)
{
    const Geometry next { left, top, width, height };
    if (next.left == m_geometry.left && next.top == m_geometry.top && next.width == m_geometry.width
        && next.height == m_geometry.height)
        return;
    m_geometry = next;
    applyGeometry();
}

void Control::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    applyVisibility();
}

void Control::setTabIndex(int index)
{
    m_tabIndex = index;
    form().tabOrderChanged();
}

void Control::setToolTipText(const QString &text)
{
    m_toolTip = text;
    if (m_widget)
        m_widget->setToolTip(text);
}

void Control::setMousePointer(MousePointer pointer)
{
    m_pointer = pointer;
    if (!m_widget)
        return;
    if (const auto shape = cursorShape(pointer))
        m_widget->setCursor(*shape);
    else
        m_widget->unsetCursor();
}

void Control::setBackColor(const QColor &color)
{
    m_backColor = color;
    applyColors();
}

void Control::setForeColor(const QColor &color)
{
    m_foreColor = color;
    applyColors();
}

bool Control::takesFocus() const { return m_widget && m_widget->focusPolicy() != Qt::NoFocus; }

bool Control::setFocus()
{
    Form &owner = form();
    if (!takesFocus() || !owner.isVisible() || !m_widget->isVisibleTo(owner.widget())
        || !m_widget->isEnabled())
        return false;
    owner.setActiveControl(this);
    // Qt hands the focus over once the window is active; by then the handlers have already run
    // and the focus event that follows finds this control active and runs nothing.
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

QRect Control::pixelRect() const
{
    const int x = whole(m_container.toPixelsX(m_geometry.left));
    const int y = whole(m_container.toPixelsY(m_geometry.top));
    const int w = std::max(0, whole(m_container.toPixelsX(m_geometry.width)));
    const int h = std::max(0, whole(m_container.toPixelsY(m_geometry.height)));
    return QRect(x, y, w, h);
}

void Control::attachWidget(QWidget *widget, bool takesFocus)
{
    m_widget = widget;
    widget->setObjectName(m_name);
    widget->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    form().watchWidget(widget);
    applyGeometry();
    applyVisibility();
}

void Control::applyGeometry()
{
    if (m_widget)
        m_widget->setGeometry(pixelRect());
}

void Control::applyVisibility()
{
    if (!m_widget)
        return;
    // A control that loses its visibility while it has the focus gives the focus back to the
    // form: no hidden control keeps receiving keys.
    m_widget->setVisible(m_visible);
    if (!m_visible && form().activeControl() == this)
        form().setActiveControl(nullptr);
}

QWidget *Control::widget() const { return m_widget; }

QWidget *Control::parentWidgetFor(const Container &container) { return container.contentWidget(); }

} // namespace forms
