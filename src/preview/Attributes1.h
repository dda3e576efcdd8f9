#pragma once

#include "forms/Form.h"
#include "forms/Image.h"

class frmSnap;

// The preview: a small tool window, centred on the screen, that shows the whole picture at once,
// scaled down if it is large. It is created each time it is opened and destroyed each time it
// is closed, so it is always sized for the picture of the moment.
class Attributes1 : public forms::Form
{
    Q_OBJECT

public:
    explicit Attributes1(frmSnap &main);

    forms::Image picture1;

protected:
    void Form_Load() override;
    void Form_KeyPress(int &keyAscii) override;

private:
    void picture1_DblClick();

    frmSnap &m_main;
};
