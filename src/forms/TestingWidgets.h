#pragma once

#include "forms/Container.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/ScrollBar.h"

class QScrollBar;
class QWidget;

namespace forms {

class DesktopMarker;

// For tests only: the Qt widgets that show the forms and their controls. The program works with
// the forms' properties and never reaches these; a test drives and inspects the widgets the way
// the window system would.
struct TestingWidgets
{
    static QWidget *of(const Control &control) { return control.widget(); }
    static QWidget *of(const Form &form) { return form.widget(); }
    static QWidget *contentOf(const Container &container) { return container.contentWidget(); }
    static QScrollBar *of(const ScrollBar &bar) { return bar.m_bar; }
    static QWidget *captionOf(const DesktopMarker &marker);
    static QWidget *outlineOf(const DesktopMarker &marker, int side);
};

// The widget that shows a control or a form.
inline QWidget *widgetOf(const Control &control) { return TestingWidgets::of(control); }
inline QWidget *widgetOf(const Form &form) { return TestingWidgets::of(form); }
// The widget whose top-left corner is a form's or a picture box's client origin.
inline QWidget *contentWidgetOf(const Container &container)
{
    return TestingWidgets::contentOf(container);
}
// The Qt scroll bar of a scroll bar control.
inline QScrollBar *scrollBarOf(const ScrollBar &bar) { return TestingWidgets::of(bar); }
// The windows of a desktop marker: the caption and the outline's sides (top, bottom, left, right).
inline QWidget *captionOf(const DesktopMarker &marker) { return TestingWidgets::captionOf(marker); }
inline QWidget *outlineOf(const DesktopMarker &marker, int side)
{
    return TestingWidgets::outlineOf(marker, side);
}

} // namespace forms
