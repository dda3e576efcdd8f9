#include "overlay/frmFullScr.h"

#include "forms/Application.h"
#include "forms/Colors.h"
#include "forms/KeyCodes.h"
#include "forms/MessageBox.h"
#include "forms/Screen.h"
#include "forms/WholeNumbers.h"
#include "main_window/frmSnap.h"
#include "overlay/CornerValues.h"
#include "overlay/FramePlacement.h"
#include "overlay/HandleDrag.h"
#include "overlay/KeyMove.h"
#include "overlay/RubberBand.h"
#include "snap/Snap.h"

using forms::Alignment;
using forms::ControlBorder;
using forms::MousePointer;
using forms::RGB;
using forms::Screen;
using forms::SystemColor;
using forms::systemColor;
using forms::whole;

namespace {

const QColor handleBlue = RGB(0, 0, 255);
const QColor handleGreen = RGB(0, 255, 0);

// The mouse handlers' button bit for the left button (2 is the right one, 4 the middle one).
constexpr int leftButton = 1;

// T starts the countdown, with any modifier keys, as the marking aids' keys do.
constexpr int countdownKey = 'T';

forms::Form::Style overlayStyle()
{
    forms::Form::Style style;
    style.border = forms::FormBorder::None;
    style.showInTaskbar = false;
    style.keyPreview = true;
    style.holdsInput = true;
    style.windowState = forms::WindowState::Maximized;
    return style;
}

forms::PictureBox::Style boxStyle(bool autoRedraw)
{
    return { ControlBorder::FixedSingle, forms::Appearance::Flat, forms::ScaleMode::Pixels,
        autoRedraw, true };
}

// The definition gives every place in twips; inside the picture they are counted in its pixels.
forms::Geometry inPixels(const forms::Geometry &twips)
{
    const double x = Screen::twipsPerPixelX();
    const double y = Screen::twipsPerPixelY();
    return { twips.left / x, twips.top / y, twips.width / x, twips.height / y };
}

} // namespace

frmFullScr::frmFullScr(Snap &snap, frmSnap &main)
    : Form(QStringLiteral("frmFullScr"), overlayStyle(), 4680, 3195)
    , pic(*this, QStringLiteral("pic"), { 510, 450, 2745, 1785 }, boxStyle(true))
    , lblSize(pic, QStringLiteral("lblSize"), inPixels({ 690, 690, 1035, 225 }),
          { Alignment::Center, ControlBorder::FixedSingle })
    , shpBox(pic, QStringLiteral("shpBox"), inPixels({ 75, 60, 555, 555 }))
    , m_snap(snap)
    , m_main(main)
{
    setCaption(QStringLiteral("Kestrova"));
    setBackColor(systemColor(SystemColor::ButtonFace));
    // The frozen desktop spans every output, also where each needs a window of its own.
    setSpanningControl(pic);

    pic.setTabIndex(0);
    pic.setBackColor(systemColor(SystemColor::WindowBackground));
    pic.setForeColor(systemColor(SystemColor::WindowText));
    pic.cls();

    const forms::Geometry handles[] = { { 0, 0, 150, 150 }, { 540, 0, 150, 150 },
        { 0, 540, 150, 150 }, { 540, 540, 150, 150 } };
    for (int index = 3; index >= 0; --index) {
        forms::PictureBox &node = Node.emplace(index, pic, QStringLiteral("Node(%1)").arg(index),
            inPixels(handles[index]), boxStyle(false));
        node.setTabIndex(index + 1);
        node.setBackColor(handleBlue);
        node.setForeColor(systemColor(SystemColor::WindowText));
    }

    lblSize.setTabIndex(5);
    lblSize.setCaption(QStringLiteral("000x000"));
    lblSize.setBackColor(RGB(255, 255, 192));
    lblSize.setForeColor(systemColor(SystemColor::WindowText));

    shpBox.setDrawMode(forms::Shape::DrawMode::Invert);
    shpBox.setBorderStyle(forms::Shape::Border::Solid);
    shpBox.setBorderWidth(1);
    shpBox.setBackColor(RGB(255, 0, 0));

    for (int index = 0; index < Node.count(); ++index) {
        forms::PictureBox &node = Node[index];
        connect(&node, &forms::Control::gotFocus, this, [this, index] { Node_GotFocus(index); });
        connect(&node, &forms::Control::lostFocus, this, [this, index] { Node_LostFocus(index); });
        connect(&node, &forms::PictureBox::mouseDown, this,
            [this, index](int b, int s, float x, float y) { Node_MouseDown(index, b, s, x, y); });
        connect(&node, &forms::PictureBox::mouseMove, this,
            [this, index](int b, int s, float x, float y) { Node_MouseMove(index, b, s, x, y); });
        connect(&node, &forms::PictureBox::mouseUp, this,
            [this, index](int b, int s, float x, float y) { Node_MouseUp(index, b, s, x, y); });
    }
    connect(&pic, &forms::PictureBox::mouseDown, this, &frmFullScr::pic_MouseDown);
    connect(&pic, &forms::PictureBox::mouseMove, this, &frmFullScr::pic_MouseMove);
    connect(&pic, &forms::PictureBox::mouseUp, this, &frmFullScr::pic_MouseUp);
    m_aids = std::make_unique<overlay::MarkingAids>(*this, m_snap);
}

void frmFullScr::setDesktopWindows(const std::optional<QList<QRect>> &windows)
{
    m_aids->setWindows(windows);
}

void frmFullScr::CompactSizeGuard()
{
    // The main window's size is compared as single-precision values. A minimised main window
    // here reports its restored size, so only a main window that has never been on the screen -
    // the one of the start-up run - ends the overlay; a capture the user starts before the first
    // picture finds the same compact size and must go on.
    const float height = static_cast<float>(m_main.height());
    const float width = static_cast<float>(m_main.width());
    if (height == 1200.0f && width == 2655.0f && !m_main.hasBeenShown()) {
        m_snap.CaptureAccepted = Snap::False;
        hide();
        m_main.setWindowState(forms::WindowState::Normal);
    }
}

void frmFullScr::Form_Load()
{
    CompactSizeGuard();
    CurNode = 0;
    m_snap.SelX1 = whole(shpBox.left());
    m_snap.SelY1 = whole(shpBox.top());
    // The pixel just right of and below the frame, not its last pixel.
    m_snap.SelX2 = whole(shpBox.width() + shpBox.left());
    m_snap.SelY2 = whole(shpBox.height() + shpBox.top());
    m_snap.SelWidth = overlay::span(m_snap.SelX1, m_snap.SelX2);
    m_snap.SelHeight = overlay::span(m_snap.SelY1, m_snap.SelY2);
    Node[0].setMousePointer(MousePointer::SizeNWSE);
    Node[2].setMousePointer(MousePointer::SizeNWSE);
    Node[1].setMousePointer(MousePointer::SizeNESW);
    Node[3].setMousePointer(MousePointer::SizeNESW);
    const QString breaks = QStringLiteral("\r\n\r\n");
    HelpText += QStringLiteral("按住左键拖动光标，抓取当前屏幕上任何您想要的图片") + breaks;
    HelpText += QStringLiteral("抓取结束，按 ENTER 进行保存") + breaks;
    HelpText += QStringLiteral("退出，请按 ESC ") + breaks;
}

void frmFullScr::Form_Activate()
{
    CompactSizeGuard();
    // A gesture that ENTER or ESC cut short never saw its release; it must not go on at the
    // next capture, where plain pointer moves would otherwise still drag the corners.
    DrawingBox = false;
    MovingBox = false;
    NodeHeld = false;
    PlaceFrame();
    shpBox.setBorderWidth(1);
    setMousePointer(MousePointer::Cross);
    Screen::setMousePointer(MousePointer::Default);
    m_aids->activated();
}

void frmFullScr::Form_Deactivate() { endUnreleasedGesture(); }

void frmFullScr::PlaceFrame()
{
    const forms::PictureBox &corner2 = Node[2];
    const overlay::FramePlacement place = overlay::FramePlacement::of(
        m_snap, QSize(whole(corner2.width()), whole(corner2.height())));
    for (int index = 0; index < Node.count(); ++index)
        Node[index].move(place.handles[index].x(), place.handles[index].y());
    m_snap.SelWidth = place.width;
    m_snap.SelHeight = place.height;
    // The frame moves in one step, so that only its old and new outlines are repainted.
    shpBox.move(m_snap.SelX1, m_snap.SelY1, m_snap.SelWidth, m_snap.SelHeight);
    shpBox.setBorderStyle(forms::Shape::Border::Solid);
    // Skipped where there is no such handle or the overlay is hidden.
    if (Node.hasIndex(CurNode))
        Node[CurNode].setFocus();
    lblSize.setTop(place.readout.y());
    lblSize.setLeft(place.readout.x());
    lblSize.setCaption(place.caption);
    if (m_aids)
        m_aids->framePlaced();
}

void frmFullScr::Form_KeyDown(int &KeyCode, int Shift)
{
    // The marking aids' keys come first; none of them is one of the keys below.
    if (m_aids->keyDown(KeyCode, Shift))
        return;
    if (overlay::KeyMove::isMoveKey(KeyCode)) {
        overlay::KeyMove::apply(KeyCode, Shift, CurNode, m_snap);
        PlaceFrame();
        m_aids->cornerMoved();
    } else if (KeyCode == forms::KeyCode::F1) {
        // The box takes the mouse: a button released while it is up never reaches the overlay.
        endUnreleasedGesture();
        forms::MsgBox(HelpText, forms::vbOKOnly);
    } else if (KeyCode == countdownKey) {
        leaveForCountdown();
    }
}

void frmFullScr::Form_KeyPress(int &KeyAscii)
{
    if (m_aids->keyPress(KeyAscii))
        return;
    if (KeyAscii == forms::KeyCode::Escape) {
        endGestureWhereShown();
        leave(Snap::False);
    } else if (KeyAscii == forms::KeyCode::Return) {
        // What the frame shows at this moment is what is taken, also in the middle of a drag.
        endGestureWhereShown();
        // The hourglass stays until the capture run has copied the region.
        Screen::setMousePointer(MousePointer::Hourglass);
        forms::Application::doEvents();
        leave(Snap::True);
    }
}

void frmFullScr::Form_QueryUnload(int &Cancel, forms::UnloadMode)
{
    // The overlay lives until the program ends: a request to close it leaves it as ESC does.
    Cancel = 1;
    int escape = forms::KeyCode::Escape;
    Form_KeyPress(escape);
}

void frmFullScr::leaveForCountdown()
{
    // What the frame shows at this moment is the region the countdown takes, as with ENTER.
    endGestureWhereShown();
    m_aids->leaving();
    m_snap.CaptureAccepted = Snap::False;
    m_snap.CountdownAsked = true;
    // The overlay goes at once, and the main window stays away: the region is taken from the
    // live screen once the countdown has run.
    hide();
}

void frmFullScr::leave(std::int16_t accepted)
{
    m_aids->leaving();
    m_snap.CaptureAccepted = accepted;
    hide();
    m_main.setWindowState(forms::WindowState::Normal);
}

void frmFullScr::Node_GotFocus(int Index)
{
    CurNode = Index;
    Node[Index].setBackColor(handleGreen);
}

void frmFullScr::Node_LostFocus(int Index) { Node[Index].setBackColor(handleBlue); }

void frmFullScr::pic_MouseDown(int Button, int, float X, float Y)
{
    // Every button marks alike, and the modifier keys change nothing; only the window pick
    // tells the buttons apart.
    if (m_aids->pressAt(Button, X, Y))
        return;
    m_pointerX = X;
    m_pointerY = Y;
    shpBox.setBorderStyle(forms::Shape::Border::Dot);
    if (!overlay::RubberBand::isInside(m_snap, X, Y)) {
        // A new frame at the pointer. The handles and the readout stay at the old frame until
        // the release.
        overlay::RubberBand::start(m_snap, X, Y);
        m_snap.SelWidth = 1;
        m_snap.SelHeight = 1;
        shpBox.move(m_snap.SelX1, m_snap.SelY1, m_snap.SelWidth, m_snap.SelHeight);
        DrawingBox = true;
    } else {
        // The whole frame is picked up; it does not move before the pointer does.
        MoveStartX = X;
        MoveStartY = Y;
        MoveLastX = X;
        MoveLastY = Y;
        MovingBox = true;
        setMousePointer(MousePointer::SizeAll);
    }
}

void frmFullScr::pic_MouseMove(int, int, float X, float Y)
{
    m_pointerX = X;
    m_pointerY = Y;
    m_aids->pointerAt(X, Y);
    // No hover effect but the aids': without a press the pointer only passes over the picture.
    if (!DrawingBox && !MovingBox)
        return;
    forms::Geometry frame { shpBox.left(), shpBox.top(), shpBox.width(), shpBox.height() };
    if (DrawingBox) {
        overlay::RubberBand::follow(m_snap, frame, X, Y);
        // Plain distances while drawing; the release adds the last pixel.
        m_snap.SelWidth = overlay::distance(m_snap.SelX1, m_snap.SelX2);
        m_snap.SelHeight = overlay::distance(m_snap.SelY1, m_snap.SelY2);
    }
    if (MovingBox) {
        MoveLastX = X;
        MoveLastY = Y;
        overlay::RubberBand::carry(
            frame, m_snap, double(MoveLastX) - MoveStartX, double(MoveLastY) - MoveStartY);
    }
    // Only the frame follows the pointer, in one step, so that each motion repaints just the
    // strips of its old and new outline; the handles and the readout move at the release.
    shpBox.move(frame.left, frame.top, frame.width, frame.height);
}

void frmFullScr::pic_MouseUp(int, int, float X, float Y)
{
    if (DrawingBox)
        finishDrawing(X, Y);
    if (MovingBox)
        finishMoving(double(MoveLastX) - MoveStartX, double(MoveLastY) - MoveStartY);
    // Also a release with nothing in progress - a button that was already down when the overlay
    // appeared - lays the selection out again, so that every release leaves a solid frame with
    // its handles and readout on the corners.
    shpBox.setBorderStyle(forms::Shape::Border::Solid);
    PlaceFrame();
}

void frmFullScr::Node_MouseDown(int Index, int Button, int, float X, float Y)
{
    if (m_aids->pressAt(Button, pointerOnPictureX(Index, X), pointerOnPictureY(Index, Y)))
        return;
    // Only the left button drags a corner; the press has already made this handle the current
    // one.
    if (Button != leftButton)
        return;
    shpBox.setBorderStyle(forms::Shape::Border::Dot);
    NodeHeld = true;
}

void frmFullScr::Node_MouseMove(int Index, int Button, int, float X, float Y)
{
    m_aids->pointerAt(pointerOnPictureX(Index, X), pointerOnPictureY(Index, Y));
    // While another button is held together with the left one the corner stays; it follows
    // again once the left button is held alone.
    if (!NodeHeld || Button != leftButton)
        return;
    // The handle does not follow the drag, so its place and the pointer's position inside it
    // give the pointer's place on the picture.
    const forms::PictureBox &node = Node[Index];
    overlay::HandleDrag::follow(Index, node.left(), node.top(), X, Y, m_snap);
    // While a corner is dragged the frame has the size it keeps after the release.
    m_snap.SelWidth = overlay::span(m_snap.SelX1, m_snap.SelX2);
    m_snap.SelHeight = overlay::span(m_snap.SelY1, m_snap.SelY2);
    shpBox.move(m_snap.SelX1, m_snap.SelY1, m_snap.SelWidth, m_snap.SelHeight);
}

void frmFullScr::Node_MouseUp(int, int Button, int, float, float)
{
    if (Button != leftButton)
        return;
    PlaceFrame();
    NodeHeld = false;
}

float frmFullScr::pointerOnPictureX(int Index, float X) const
{
    // A handle's positions start inside its border.
    const forms::PictureBox &node = Node[Index];
    return static_cast<float>(node.left() + node.borderPixels() + X);
}

float frmFullScr::pointerOnPictureY(int Index, float Y) const
{
    const forms::PictureBox &node = Node[Index];
    return static_cast<float>(node.top() + node.borderPixels() + Y);
}

void frmFullScr::finishDrawing(float X, float Y)
{
    overlay::RubberBand::finish(m_snap, X, Y);
    // PlaceFrame gives SelWidth and SelHeight their final values.
    DrawingBox = false;
}

void frmFullScr::finishMoving(double dx, double dy)
{
    overlay::RubberBand::move(m_snap, dx, dy);
    MoveLastX = 0;
    MoveLastY = 0;
    MovingBox = false;
    setMousePointer(MousePointer::Cross);
}

void frmFullScr::endUnreleasedGesture()
{
    // The release is taken to happen where the picture last saw the pointer; a handle's
    // release does not depend on the place.
    if (DrawingBox || MovingBox)
        pic_MouseUp(leftButton, 0, m_pointerX, m_pointerY);
    if (NodeHeld)
        Node_MouseUp(CurNode, leftButton, 0, 0, 0);
}

void frmFullScr::endGestureWhereShown()
{
    if (!DrawingBox && !MovingBox && !NodeHeld)
        return;
    // A carried frame has followed the pointer; the corners go where the frame shows them. (A
    // key pressed during the carry lays the frame out at the corners, and until the next motion
    // it shows no carry at all.)
    if (MovingBox)
        finishMoving(shpBox.left() - m_snap.SelX1, shpBox.top() - m_snap.SelY1);
    if (DrawingBox) {
        // A frame being drawn shows the plain distances between its corners, and SelWidth and
        // SelHeight hold just those: they are taken as they are, without the release's rules.
        DrawingBox = false;
        shpBox.setBorderStyle(forms::Shape::Border::Solid);
    } else {
        PlaceFrame();
    }
    NodeHeld = false;
}
