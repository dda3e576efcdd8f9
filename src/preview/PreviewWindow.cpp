#include "preview/PreviewWindow.h"

PreviewWindow::PreviewWindow(frmSnap &main)
    : m_main(main)
    , m_instance([this] { return std::make_unique<Attributes1>(m_main); })
{
}

void PreviewWindow::picS_DblClick()
{
    Attributes1 &preview = m_instance();
    // An open preview is brought to the front, also from where a window manager minimised it:
    // some give every window a minimise button, and the preview has no task bar entry to bring
    // it back by.
    if (preview.windowState() == forms::WindowState::Minimized)
        preview.setWindowState(forms::WindowState::Normal);
    preview.show(forms::ShowMode::Modeless);
}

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
