#pragma once

#include <memory>

class QApplication;

namespace forms {

// The program's one application object: made once in main(), before any window, and running
// the main event loop. It makes the two settings every window of the program relies on.
class ApplicationObject
{
public:
    // Opens the display; Qt reads the command line's own options from `argc` and `argv`, which
    // must outlive the object.
    ApplicationObject(int &argc, char **argv);
    ~ApplicationObject();

    ApplicationObject(const ApplicationObject &) = delete;
    ApplicationObject &operator=(const ApplicationObject &) = delete;

    // Runs events until the program ends; returns the exit code.
    int exec();

private:
    std::unique_ptr<QApplication> m_application;
};

} // namespace forms
