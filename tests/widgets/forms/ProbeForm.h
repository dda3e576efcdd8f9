#pragma once

#include "forms/Form.h"
#include "forms/PictureBox.h"
#include "forms/Shape.h"

#include <QStringList>

#include <functional>

// A small form with a bordered picture box holding two focusable boxes and a shape, which records
// every handler the forms layer runs, in order.
class ProbeForm : public forms::Form
{
    Q_OBJECT

public:
    explicit ProbeForm(
        const Style &style = Style(), forms::Appearance look = forms::Appearance::Flat);

    forms::PictureBox box;
    forms::PictureBox first;
    forms::PictureBox second;
    forms::Shape frame;

    QStringList log;
    std::function<void()> onResize;
    std::function<void()> onActivate;
    int loads = 0;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int &keyCode, int shift) override;
    void Form_KeyPress(int &keyAscii) override;
};
