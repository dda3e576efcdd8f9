/*
 * Makes colours from components and answers the program's system colour numbers from roles of the
 * application's Qt palette, read afresh at each call.
 */
#include "forms/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace forms {

QColor RGB(int red, int green, int blue) { return QColor(red, green, blue); }

QColor systemColor(SystemColor color)
{
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case SystemColor::WindowBackground:
        return palette.color(QPalette::Base);
    case SystemColor::WindowText:
        return palette.color(QPalette::Text);
    case SystemColor::HighlightText:
        return palette.color(QPalette::HighlightedText);
    case SystemColor::ButtonFace:
        return palette.color(QPalette::Button);
    }
    // Only a number cast to the enumeration gets here.
    return palette.color(QPalette::Window);
}

} // namespace forms
