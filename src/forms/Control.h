#pragma once

#include "forms/MousePointer.h"
#include "forms/PropertyValues.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace forms {

class Container;
class Form;

// A control on a form: it holds its own properties, in its container's unit, and a Qt widget
// shows them. Setting a property changes the model first and then the widget, so that the program
// reads back exactly what it set while the widget rounds to whole pixels.
class Control : public QObject
{
    Q_OBJECT

public:
    ~Control() override;

    const QString &name() const { return m_name; }
    Container &container() const { return m_container; }
    Form &form() const;

    double left() const { return m_geometry.left; }
    double top() const { return m_geometry.top; }
    double width() const { return m_geometry.width; }
    double height() const { return m_geometry.height; }
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void move(double left, double top);
    void move(double left, double top, double width, double height);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);

    QString toolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &text);

    MousePointer mousePointer() const { return m_pointer; }
    void setMousePointer(MousePointer pointer);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);

    // Gives this control the keyboard focus. The old control's LostFocus and this control's
    // GotFocus run before this returns, even where the window system delivers the focus later.
    // Returns false and changes nothing where the control cannot take the focus now: its window
    // or the control itself is hidden, or it is not a control that takes the focus.
    bool setFocus();
    bool takesFocus() const;

    // The control's place in whole pixels of its container's client area.
    QRect pixelRect() const;

signals:
    void gotFocus();
    void lostFocus();

protected:
    Control(Container &container, const QString &name, const Geometry &geometry);

    // Subclasses create their widget as a child of the container's content widget and hand it
    // over here, once, from their constructor.
    void attachWidget(QWidget *widget, bool takesFocus);
    static QWidget *parentWidgetFor(const Container &container);
    // The widget that shows the control, or nullptr for a windowless control. Only the forms
    // layer works with widgets; the program sees the control's properties.
    QWidget *widget() const;

    virtual void applyGeometry();
    virtual void applyVisibility();
    virtual void applyColors() { }

private:
    friend class Form;
    friend struct TestingWidgets;

    Container &m_container;
    QString m_name;
    Geometry m_geometry;
    bool m_visible = true;
    int m_tabIndex = -1;
    QString m_toolTip;
    MousePointer m_pointer = MousePointer::Default;
    QColor m_backColor;
    QColor m_foreColor;
    QPointer<QWidget> m_widget;
};

} // namespace forms
