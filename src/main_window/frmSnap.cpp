/*
 * Builds the main window's controls and keeps the viewport and scroll bars in step with the
 * window's size. The constructor sets the initial layout, and Form_Load shows the instructions and
 * shrinks the window. A resize runs Form_Resize, which applies SizeRule and, once m_snap says a
 * picture is held, sizes kadO and calls ArrangeControls. That method passes the control sizes
 * through ViewportLayout and writes the results back, after which the scroll bars move picS inside
 * kadI. Control positions and sizes are in twips, while picS uses pixels for its own scale.
 */
#include "main_window/frmSnap.h"

#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/MessageBox.h"
#include "main_window/SizeRule.h"
#include "main_window/ViewportLayout.h"
#include "resources/Resources.h"
#include "snap/Snap.h"

#include <QIcon>
#include <QPixmap>

using forms::Alignment;
using forms::Appearance;
using forms::ControlBorder;
using forms::RGB;
using forms::ScaleMode;
using forms::SystemColor;
using forms::systemColor;

namespace {

const QColor steelBlue = RGB(64, 112, 168);
const QColor buttonGrey = RGB(224, 224, 224);

forms::Form::Style windowStyle()
{
    forms::Form::Style style;
    style.border = forms::FormBorder::Sizable;
    style.maxButton = false;
    return style;
}

// Used for kadO and kadI. Their twips scale is what lets ArrangeControls and the scroll handlers
// place the controls inside them without converting.
forms::PictureBox::Style frameStyle(ControlBorder border)
{
    return { border, Appearance::ThreeD, ScaleMode::Twips, false, true };
}

// The pixel scale applies to coordinates inside picS; its own left, top, width and height are
// still in the twips of kadI.
forms::PictureBox::Style pictureStyle()
{
    return { ControlBorder::None, Appearance::Flat, ScaleMode::Pixels, true, true };
}

// Only cmdStart is defined as visible. The three hidden buttons share their place with lbl, which
// spans 810 to 2415 across while they span 720 to 2415.
void defineButton(forms::CommandButton &button, int tabIndex, bool visible, const QString &caption,
    const QString &toolTip, const QString &picture)
{
    button.setTabIndex(tabIndex);
    button.setVisible(visible);
    button.setCaption(caption);
    button.setToolTipText(toolTip);
    button.setPicture(QPixmap(picture));
    button.setBackColor(buttonGrey);
}

void defineLabel(forms::Label &label, int tabIndex, const QString &caption, const QColor &text)
{
    label.setTabIndex(tabIndex);
    label.setCaption(caption);
    label.setBackColor(steelBlue);
    label.setForeColor(text);
}

// The values are twips of picture offset, so a small step of 15 is one pixel at 96 dpi. The
// maximum is provisional: ArrangeControls replaces it once the picture is too large for the
// viewport on that axis.
void defineScrollBar(forms::ScrollBar &bar, int tabIndex)
{
    bar.setTabIndex(tabIndex);
    bar.setMin(0);
    bar.setMax(32767);
    bar.setValue(0);
    bar.setSmallChange(15);
    bar.setLargeChange(90);
}

// The program icon in every size it is drawn in, so that the window system picks the one that
// fits its title bar, task bar or window switcher instead of scaling a single size.
QIcon programIcon()
{
    QIcon icon;
    for (const QString &file : Resources::windowIconFiles())
        icon.addFile(file);
    return icon;
}

} // namespace

// Each rectangle is left, top, width and height within the control's parent. Members are
// constructed in the order the class declares them, not the order of this list, so kadO must stay
// declared before the bars and kadI, and kadI before picS, because each child is given its parent
// here.
frmSnap::frmSnap(Snap &snap)
    : Form(QStringLiteral("frmSnap"), windowStyle(), 3510, 3585)
    , Command1(*this, QStringLiteral("Command1"), { 1920, 70, 495, 660 })
    , kadO(*this, QStringLiteral("kadO"), { 120, 1140, 3165, 2325 },
          frameStyle(ControlBorder::FixedSingle))
    , HScroll(kadO, QStringLiteral("HScroll"), { 30, 1950, 2505, 255 },
          forms::ScrollBar::Orientation::Horizontal)
    , VScroll(kadO, QStringLiteral("VScroll"), { 2790, 30, 285, 1935 },
          forms::ScrollBar::Orientation::Vertical)
    , kadI(kadO, QStringLiteral("kadI"), { 30, 30, 1485, 1695 }, frameStyle(ControlBorder::None))
    , picS(kadI, QStringLiteral("picS"), { 0, 0, 495, 495 }, pictureStyle())
    , cmdCopy(*this, QStringLiteral("cmdCopy"), { 1320, 70, 615, 660 })
    , cmdSave(*this, QStringLiteral("cmdSave"), { 720, 70, 615, 660 })
    , cmdStart(*this, QStringLiteral("cmdStart"), { 120, 70, 615, 660 })
    , Label2(*this, QStringLiteral("Label2"), { 1560, 840, 1125, 225 },
          { Alignment::Left, ControlBorder::None })
    , Label1(*this, QStringLiteral("Label1"), { 240, 840, 375, 255 },
          { Alignment::Left, ControlBorder::None })
    , lbl(*this, QStringLiteral("lbl"), { 810, 45, 1605, 705 },
          { Alignment::Center, ControlBorder::None })
    , lblAfm(*this, QStringLiteral("lblAfm"), { 600, 840, 1005, 225 },
          { Alignment::Left, ControlBorder::None })
    , m_snap(snap)
{
    setCaption(QStringLiteral("Kestrova"));
    setBackColor(steelBlue);
    setIcon(programIcon());

    defineButton(Command1, 12, false, QStringLiteral("退出"), QString(),
        QString::fromLatin1(Resources::exitPicture));
    defineButton(cmdCopy, 2, false, QStringLiteral("复制"), QStringLiteral("复制抓取的图片"),
        QString::fromLatin1(Resources::copyPicture));
    defineButton(cmdSave, 1, false, QStringLiteral("保存"),
        QStringLiteral(
            "将抓取的图象保存为BMP文件格式（您可以将保存后的BMP图象转换为其他图象格式）"),
        QString::fromLatin1(Resources::savePicture));
    defineButton(cmdStart, 0, true, QStringLiteral("开始"), QStringLiteral("开始进行抓取"),
        QString::fromLatin1(Resources::startPicture));

    kadO.setTabIndex(4);
    kadO.setBackColor(steelBlue);
    defineScrollBar(HScroll, 8);
    defineScrollBar(VScroll, 7);
    kadI.setTabIndex(5);
    kadI.setBackColor(steelBlue);
    picS.setTabIndex(6);
    picS.setBackColor(RGB(255, 255, 255));
    picS.setForeColor(systemColor(SystemColor::WindowText));
    picS.setToolTipText(QStringLiteral("双击总体预览"));
    picS.cls();

    const QColor highlightText = systemColor(SystemColor::HighlightText);
    defineLabel(Label2, 11, QStringLiteral("(双击预览)"), highlightText);
    defineLabel(Label1, 10, QStringLiteral("长宽"), highlightText);
    defineLabel(lbl, 9,
        QStringLiteral("点击“开始”，可以抓取当前屏幕上的任何地方，并保存为BMP图象格式"),
        RGB(255, 255, 255));
    defineLabel(lblAfm, 3, QStringLiteral("dX X dY"), highlightText);
    // The size readout stays on one line up to 99999 x 99999, within the part of its box that
    // the hint beside it leaves uncovered; the hint keeps its place and stays whole.
    lblAfm.setSingleLine(Label2.pixelRect().left() - lblAfm.pixelRect().left());

    // Exit and the scroll bars are handled by the window itself; Save and Copy have their own
    // classes, SaveCommand and CopyCommand. Each bar has both of its signals connected, and both
    // lead to the same offset.
    connect(&Command1, &forms::CommandButton::clicked, this, &frmSnap::Command1_Click);
    connect(&HScroll, &forms::ScrollBar::changed, this, &frmSnap::HScroll_Change);
    connect(&HScroll, &forms::ScrollBar::scrolled, this, &frmSnap::HScroll_Scroll);
    connect(&VScroll, &forms::ScrollBar::changed, this, &frmSnap::VScroll_Change);
    connect(&VScroll, &forms::ScrollBar::scrolled, this, &frmSnap::VScroll_Scroll);
}

// The height of 1125 set below does not last: while no picture is held, the resize rule answers
// with 2655 x 1200 whatever size it is given.
void frmSnap::Form_Load()
{
    forms::MsgBox(
        QStringLiteral(
            "按确定进入后，点击“开始”按钮\r\n"
            "说明：按住左键拖动光标，抓取当前屏幕上任何您想要的图片；抓取结束，按 [ENTER] "
            "进行保存；退出，请按 [ESC]\r\n"
            "小技巧：当抓取图像时，按[方向键]及[PgUp][PgDn][Home][End]，可以进行抓取调整"),
        forms::vbInformation, QStringLiteral("Kestrova --- For Win98/ME/NT/2000/XP"));
    // The height change runs the resize rule, which gives the window its compact size.
    setHeight(1125);
    setWidth(2655);
    // SaveCommand recognises a cancelled dialog by the cdlCancel number that showSave returns, and
    // then leaves without a message.
    CD_File.setCancelError(true);
    forms::Application::setTitle(QStringLiteral("Kestrova"));
    kadI.setBackColor(RGB(245, 245, 245));
    // Emitted last, so that directly connected slots find the window's size, title and dialog
    // already set.
    emit startUpStepsDue();
}

void frmSnap::Form_Resize()
{
    using main_window::SizeRule;
    // Leaves the frame, viewport and bars as they were, ready for when the window is restored.
    if (windowState() == forms::WindowState::Minimized)
        return;
    // Read afresh on each resize through the shared state; any value other than Snap::False counts
    // as holding a picture.
    const bool hasPicture = m_snap.HasPicture != Snap::False;
    // Each size change runs this rule again, nested; the rule gives the same result twice.
    const SizeRule::Size size
        = SizeRule::windowSize(windowState(), hasPicture, { width(), height() });
    setHeight(size.height);
    setWidth(size.width);
    if (!hasPicture)
        return;
    // The client area is read only after the window has its final size, otherwise the frame would
    // fit the old one. With kadO's top at 1140, a client area of 3510 x 3585 gives a frame of 3360
    // x 2370.
    const SizeRule::Size frame = SizeRule::frameSize({ scaleWidth(), scaleHeight() }, kadO.top());
    kadO.setWidth(frame.width);
    kadO.setHeight(frame.height);
    ArrangeControls();
}

void frmSnap::ArrangeControls()
{
    main_window::ViewportLayout layout;
    layout.kadOWidth = kadO.width();
    layout.kadOHeight = kadO.height();
    layout.picSWidth = picS.width();
    layout.picSHeight = picS.height();
    layout.hScrollHeight = HScroll.height();
    layout.vScrollWidth = VScroll.width();
    // arrange() writes a maximum only when the picture does not fit on that axis. Without the
    // current values passed in, a picture that fits would set the bar's maximum to 0.
    layout.hScrollMax = HScroll.max();
    layout.vScrollMax = VScroll.max();
    // With kadO 3165 wide and a vertical bar 285 wide, kadI becomes 3045 wide, or 2760 when the
    // picture is too tall and the bar is shown.
    layout.arrange();

    kadI.setWidth(layout.kadIWidth);
    kadI.setHeight(layout.kadIHeight);
    VScroll.setLeft(layout.vScrollLeft);
    HScroll.setTop(layout.hScrollTop);
    VScroll.setHeight(layout.vScrollHeight);
    HScroll.setMax(layout.hScrollMax);
    HScroll.setVisible(layout.hScrollVisible);
    HScroll.setWidth(layout.hScrollWidth);
    VScroll.setMax(layout.vScrollMax);
    VScroll.setVisible(layout.vScrollVisible);
}

// Closing the window ends the program whatever the unload mode; cancel is left as it came.
void frmSnap::Form_QueryUnload(int &cancel, forms::UnloadMode mode)
{
    Q_UNUSED(cancel);
    Q_UNUSED(mode);
    forms::Application::end();
}

void frmSnap::Command1_Click() { forms::Application::end(); }

// The picture moves against the bar: a value of 90 puts picS at -90, so kadI shows the part that
// starts 90 twips further right.
void frmSnap::HScroll_Change() { picS.setLeft(-HScroll.value()); }

void frmSnap::HScroll_Scroll() { picS.setLeft(-HScroll.value()); }

void frmSnap::VScroll_Change() { picS.setTop(-VScroll.value()); }

void frmSnap::VScroll_Scroll() { picS.setTop(-VScroll.value()); }
