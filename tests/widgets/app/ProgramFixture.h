#pragma once

#include "app/Program.h"
#include "forms/MessageBox.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

// The whole program on the offscreen platform with a generated desktop installed in place of the
// screen: message boxes are answered and recorded, ending the program is recorded, and captures
// are driven from inside the overlay's modal loop.
class ProgramFixture
{
public:
    // A desktop of the given size whose every pixel differs from every other.
    explicit ProgramFixture(QSize desktop = QSize(400, 300));
    ~ProgramFixture();

    // Starts the program: greeting, compact size, start-up run, first showing.
    void start();
    // Clicks Start and runs `whileShown` once the overlay is up; returns when the run has ended.
    // If `whileShown` leaves the overlay up, it is closed after a while and the run fails.
    bool capture(const std::function<void()> &whileShown);
    // The same for any run that shows the overlay: `run` is made, and `whileShown` runs once the
    // overlay is up.
    bool whileOverlayShown(
        const std::function<void()> &run, const std::function<void()> &whileShown);
    // Presses a key on the overlay, as the keyboard would.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QImage desktop;
    std::unique_ptr<Program> program;
    QList<forms::MessageBoxRequest> boxes;
    int ends = 0;
};
