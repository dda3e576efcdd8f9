#include "preview/PreviewWindow.h"

PreviewWindow::PreviewWindow(frmSnap &main)
    : m_main(main)
    , m_instance([this] { return std::make_unique<Attributes1>(m_main); })
{
}

void PreviewWindow::picS_DblClick() { m_instance().show(forms::ShowMode::Modeless); }

void PreviewWindow::close()
{
    // The window itself goes only once control is back in the event loop, which for a close
    // from Start is after the next capture has been taken; its hold on the picture goes now, so
    // that the capture can reuse the picture's memory.
    if (m_instance.isLoaded())
        m_instance().picture1.setPicture(QImage());
    m_instance.unload();
}

bool PreviewWindow::isOpen() const { return m_instance.isLoaded(); }

Attributes1 &PreviewWindow::form() { return m_instance(); }
