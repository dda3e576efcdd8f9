#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <Qt>

#include <cstdint>
#include <memory>
#include <random>

class ProgramFixture;
class WindowMouse;

// Generated sequences of what a user can do on the overlay - presses, motions and releases of
// any button with any modifier keys, inside the frame, on its line, outside it, on the handles
// and the readout, at and beyond the screen's edges, quick second presses, the selection keys,
// Tab, the help box, another window taking the activation - each followed by the release of
// every button still held. After each one, what the overlay shows must agree with itself and with
// the selection: the outline painted on the picture, the four handles and their colours, the
// readout's text and place. Every few sequences the capture ends with ENTER or ESC, sometimes
// in the middle of a gesture, and ENTER must take exactly the pixels inside the frame that was
// on the screen at that moment.
//
// The keys are the overlay's own, or those together with the marking aids' keys: either only the
// ones that do nothing while the aids are off (C, "x", "*", Backspace), or all of them (Z, W, C,
// digits, "x", "*", Backspace), so that the loupe, the window pick and the typing come and go
// among everything else.
//
// The same seed gives the same sequences, so a failure can be replayed.
class SequenceRunner
{
public:
    enum class Keys { Overlay, IdleAids, Aids };

    SequenceRunner(ProgramFixture &fixture, std::uint32_t seed, Keys keys = Keys::Overlay);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner &) = delete;
    SequenceRunner &operator=(const SequenceRunner &) = delete;

    // Runs `captures` captures of `perCapture` sequences each. Stops at the first disagreement
    // and returns false; failure() then says what disagreed and how it came about.
    bool run(int captures, int perCapture);
    QString failure() const { return m_failure; }
    int sequences() const { return m_sequences; }

private:
    std::uint32_t below(std::uint32_t count);
    bool chance(std::uint32_t inCount) { return below(inCount) == 0; }
    Qt::KeyboardModifiers modifiers();
    Qt::MouseButton button();
    QPoint place(bool forPress);

    void oneCapture(int perCapture);
    void oneSequence();
    void step();
    void press();
    void move();
    void release();
    void key();
    void typeSize();
    void anotherWindow();
    void releaseAll();
    // ENTER or ESC, the frame on the screen at that moment noted for the check afterwards.
    void leave();

    bool check(const QString &when);
    QString pictureDisagreement() const;
    void fail(const QString &what);
    void note(const QString &stepText);

    ProgramFixture &m_fixture;
    std::uint32_t m_seed;
    Keys m_keys;
    std::mt19937 m_random;
    std::unique_ptr<WindowMouse> m_mouse;
    QPoint m_last;
    QStringList m_steps;
    QString m_failure;
    int m_sequences = 0;
    // What the last ENTER was expected to take.
    bool m_accepted = false;
    QRect m_frameAtLeave;
    QImage m_pictureBefore;
};
