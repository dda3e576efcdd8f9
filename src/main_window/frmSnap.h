#pragma once

#include "forms/CommandButton.h"
#include "forms/CommonDialog.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/PictureBox.h"
#include "forms/ScrollBar.h"

struct Snap;

// The main window: the program's start-up window, which lives until the program ends. It holds
// the Start button, and from the first accepted capture on the picture in a scrollable viewport
// with Save, Copy and Exit.
class frmSnap : public forms::Form
{
    Q_OBJECT

public:
    explicit frmSnap(Snap &snap);

    // Fits the viewport and the scroll bars to the picture.
    void ArrangeControls();

    // The controls, in the order of the window's definition; a control inside a picture box is
    // listed after it.
    forms::CommandButton Command1;
    forms::CommonDialog CD_File;
    forms::PictureBox kadO;
    forms::ScrollBar HScroll;
    forms::ScrollBar VScroll;
    forms::PictureBox kadI;
    forms::PictureBox picS;
    forms::CommandButton cmdCopy;
    forms::CommandButton cmdSave;
    forms::CommandButton cmdStart;
    forms::Label Label2;
    forms::Label Label1;
    forms::Label lbl;
    forms::Label lblAfm;

signals:
    // The capture subsystem's start-up steps belong at the end of loading, before the window is
    // first shown.
    void startUpStepsDue();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &cancel, forms::UnloadMode mode) override;

private:
    void Command1_Click();
    void HScroll_Change();
    void HScroll_Scroll();
    void VScroll_Change();
    void VScroll_Scroll();

    Snap &m_snap;
};
