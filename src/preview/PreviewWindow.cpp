#include "preview/PreviewWindow.h"

PreviewWindow::PreviewWindow(frmSnap &main)
    : m_main(main)
    , m_instance([this] { return std::make_unique<Attributes1>(m_main); })
{
}

void PreviewWindow::picS_DblClick() { m_instance().show(forms::ShowMode::Modeless); }

void PreviewWindow::close() { m_instance.unload(); }

bool PreviewWindow::isOpen() const { return m_instance.isLoaded(); }

Attributes1 &PreviewWindow::form() { return m_instance(); }
