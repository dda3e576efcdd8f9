#pragma once

#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/PictureBox.h"
#include "forms/Shape.h"
#include "overlay/MarkingAids.h"

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class frmSnap;
struct Snap;

// The full-screen overlay on which the region is marked: the frozen desktop in `pic`, and over it
// the selection frame, its four corner handles and the size readout. It is created once, hidden,
// and shown modally by each capture; it is never destroyed before the program ends, so every
// capture starts from the selection the previous one left.
class frmFullScr : public forms::Form
{
    Q_OBJECT

public:
    frmFullScr(Snap &snap, frmSnap &main);

    // Makes the frame, the handles and the readout agree with the selection.
    void PlaceFrame();

    // The windows that were on the screen when the desktop was frozen, topmost first, for
    // picking one; nothing where the desktop gives no window places.
    void setDesktopWindows(const std::optional<QList<QRect>> &windows);
    const overlay::MarkingAids &aids() const { return *m_aids; }

    forms::PictureBox pic;
    forms::ControlArray<forms::PictureBox> Node;
    forms::Label lblSize;
    forms::Shape shpBox;

    // The current corner handle: the one the keys move and that holds the focus.
    std::int32_t CurNode = 0;
    QString HelpText;
    // Mouse work on the picture: a new frame being drawn, or the whole frame being moved.
    bool DrawingBox = false;
    bool MovingBox = false;
    float MoveStartX = 0;
    float MoveStartY = 0;
    float MoveLastX = 0;
    float MoveLastY = 0;
    // The left button is held down on a corner handle.
    bool NodeHeld = false;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_QueryUnload(int &Cancel, forms::UnloadMode mode) override;

private:
    void CompactSizeGuard();
    void Node_GotFocus(int Index);
    void Node_LostFocus(int Index);
    void pic_MouseDown(int Button, int Shift, float X, float Y);
    void pic_MouseMove(int Button, int Shift, float X, float Y);
    void pic_MouseUp(int Button, int Shift, float X, float Y);
    void Node_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Node_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Node_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // Where a pointer position inside handle `Index` lies on the picture.
    float pointerOnPictureX(int Index, float X) const;
    float pointerOnPictureY(int Index, float Y) const;

    void finishDrawing(float X, float Y);
    void finishMoving(double dx, double dy);
    // A gesture whose release will never reach the overlay - a box came up over it, or another
    // window took the activation - ends here as that release would have ended it.
    void endUnreleasedGesture();
    // ENTER and ESC end a gesture first, keeping the selection that the frame shows.
    void endGestureWhereShown();

    void leave(std::int16_t accepted);
    // T: the overlay goes, and the capture run counts down before it takes the region live.
    void leaveForCountdown();

    // Where the picture last saw the pointer, for a release that never comes.
    float m_pointerX = 0;
    float m_pointerY = 0;

    Snap &m_snap;
    frmSnap &m_main;
    // Made after the handles, so that what the aids show stands above them.
    std::unique_ptr<overlay::MarkingAids> m_aids;
};
