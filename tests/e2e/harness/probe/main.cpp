// HarnessProbe: the window the harness self-test drives. It ends when it is closed.

#include "ProbeWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ProbeWindow window;
    window.show();
    return QApplication::exec();
}
