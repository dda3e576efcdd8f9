#include "preview/Attributes1.h"

#include "forms/Colors.h"
#include "main_window/frmSnap.h"
#include "preview/PreviewScale.h"

namespace {

forms::Form::Style previewStyle()
{
    forms::Form::Style style;
    style.border = forms::FormBorder::FixedToolWindow;
    style.minButton = false;
    style.maxButton = false;
    style.showInTaskbar = false;
    style.startUpPosition = forms::StartUpPosition::CenterScreen;
    // The window has no control that takes keys; it sees them itself, so that ESC closes it
    // as it closes every other small window.
    style.keyPreview = true;
    return style;
}

} // namespace

Attributes1::Attributes1(frmSnap &main)
    : Form(QStringLiteral("Attributes1"), previewStyle(), 1995, 2250)
    , picture1(*this, QStringLiteral("picture1"), { 0, 0, 1935, 2175 })
    , m_main(main)
{
    setCaption(QString());
    setBackColor(forms::systemColor(forms::SystemColor::ButtonFace));
    picture1.setToolTipText(QStringLiteral("双击关闭"));
    connect(&picture1, &forms::Image::doubleClicked, this, &Attributes1::picture1_DblClick);
}

void Attributes1::Form_Load()
{
    picture1.setVisible(false);
    picture1.setPicture(m_main.picS.picture());
    preview::PreviewScale scale { static_cast<float>(picture1.width()),
        static_cast<float>(picture1.height()), picture1.stretch() };
    scale.fit();
    picture1.setStretch(scale.stretch);
    picture1.setWidth(scale.width);
    picture1.setHeight(scale.height);
    // The height first, then the width, each from the picture area's size as it now stands.
    setHeight(scale.windowHeight());
    setWidth(scale.windowWidth());
    picture1.setVisible(true);
}

void Attributes1::picture1_DblClick() { emit unloadRequested(); }

void Attributes1::Form_KeyPress(int &keyAscii)
{
    constexpr int escape = 27;
    if (keyAscii == escape)
        emit unloadRequested();
}
