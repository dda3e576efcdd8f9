#include "forms/ApplicationObject.h"

#include <QApplication>

namespace forms {

ApplicationObject::ApplicationObject(int &argc, char **argv)
{
    // The program counts in device pixels: with Qt's scaling of logical pixels a pixel of the
    // frozen desktop would no longer be a pixel of the screen, and a selection would not be
    // exact. Qt reads the setting when the application object is made.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    m_application = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    // Only the program decides when it ends: a minimised main window may be hidden while the
    // overlay is up, and hiding windows must never end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

ApplicationObject::~ApplicationObject() = default;

int ApplicationObject::exec() { return QApplication::exec(); }

} // namespace forms
