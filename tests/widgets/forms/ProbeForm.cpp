/*
 * Builds a small form whose handlers and focus signals each append a line to one shared log, so a
 * test can check what ran and in what order. A test may also set callbacks that act from inside
 * the activate and resize handlers.
 */
#include "ProbeForm.h"

namespace {

forms::PictureBox::Style boxStyle(forms::Appearance look, bool autoRedraw)
{
    return { forms::ControlBorder::FixedSingle, look, forms::ScaleMode::Pixels, autoRedraw, true };
}

} // namespace

ProbeForm::ProbeForm(const Style &style, forms::Appearance look)
    : Form(QStringLiteral("probe"), style, 3510, 3585)
    , box(*this, QStringLiteral("box"), { 150, 150, 3000, 3000 }, boxStyle(look, true))
    , first(
          box, QStringLiteral("first"), { 0, 0, 10, 10 }, boxStyle(forms::Appearance::Flat, false))
    , second(box, QStringLiteral("second"), { 40, 40, 10, 10 },
          boxStyle(forms::Appearance::Flat, false))
    , frame(box, QStringLiteral("frame"), { 20, 20, 30, 30 })
{
    // Tab order is box, first, second, whatever the nesting: both small boxes sit inside box but
    // come after it.
    box.setTabIndex(0);
    first.setTabIndex(1);
    second.setTabIndex(2);
    connect(
        &first, &forms::Control::gotFocus, this, [this] { log << QStringLiteral("first got"); });
    connect(
        &first, &forms::Control::lostFocus, this, [this] { log << QStringLiteral("first lost"); });
    connect(
        &second, &forms::Control::gotFocus, this, [this] { log << QStringLiteral("second got"); });
    connect(&second, &forms::Control::lostFocus, this,
        [this] { log << QStringLiteral("second lost"); });
}

void ProbeForm::Form_Load()
{
    ++loads;
    log << QStringLiteral("load");
}

void ProbeForm::Form_Activate()
{
    log << QStringLiteral("activate");
    if (onActivate)
        onActivate();
}

void ProbeForm::Form_Resize()
{
    // The entry is written before the callback, so if onResize changes the size again, the outer
    // run stands before the nested one in the log.
    log << QStringLiteral("resize %1 x %2").arg(width()).arg(height());
    if (onResize)
        onResize();
}

void ProbeForm::Form_KeyDown(int &keyCode, int shift)
{
    log << QStringLiteral("down %1 %2").arg(keyCode).arg(shift);
}

void ProbeForm::Form_KeyPress(int &keyAscii) { log << QStringLiteral("press %1").arg(keyAscii); }
