#include "SequenceRunner.h"

#include "ProgramFixture.h"
#include "ShownAgreement.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "forms/MessageBox.h"
#include "forms/PictureBox.h"
#include "forms/WholeNumbers.h"
#include "overlay/frmFullScr.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

QString pointText(QPoint at) { return QStringLiteral("(%1,%2)").arg(at.x()).arg(at.y()); }

QString buttonText(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return QStringLiteral("right");
    case Qt::MiddleButton:
        return QStringLiteral("middle");
    default:
        return QStringLiteral("left");
    }
}

// Waits, letting events run, until `done` holds or a second has passed.
template <typename Condition> void waitUntil(Condition done)
{
    const QDeadlineTimer deadline(1000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(1);
}

} // namespace

SequenceRunner::SequenceRunner(ProgramFixture &fixture, std::uint32_t seed, Keys keys)
    : m_fixture(fixture)
    , m_seed(seed)
    , m_keys(keys)
    , m_random(seed)
{
    // The help box takes the mouse: a button let go while it is up may never reach the overlay.
    forms::setMessageBoxHandler([this](const forms::MessageBoxRequest &request) {
        m_fixture.boxes << request;
        if (m_mouse && chance(2)) {
            note(QStringLiteral("  (buttons let go while the box is up)"));
            m_mouse->forgetButtons();
        }
        return forms::vbOK;
    });
}

SequenceRunner::~SequenceRunner() = default;

std::uint32_t SequenceRunner::below(std::uint32_t count)
{
    // Plain modulo rather than a standard distribution, whose results differ between
    // libraries: the same seed must give the same sequences everywhere.
    return static_cast<std::uint32_t>(m_random() % count);
}

Qt::KeyboardModifiers SequenceRunner::modifiers()
{
    Qt::KeyboardModifiers held;
    if (chance(4))
        held |= Qt::ShiftModifier;
    if (chance(4))
        held |= Qt::ControlModifier;
    if (chance(6))
        held |= Qt::AltModifier;
    return held;
}

Qt::MouseButton SequenceRunner::button()
{
    const std::uint32_t which = below(6);
    return which < 4 ? Qt::LeftButton : (which == 4 ? Qt::RightButton : Qt::MiddleButton);
}

QPoint SequenceRunner::place(bool forPress)
{
    const Program &p = *m_fixture.program;
    const QSize screen = m_fixture.desktop.size();
    const int x1 = p.snap.SelX1;
    const int y1 = p.snap.SelY1;
    const int x2 = p.snap.SelX2;
    const int y2 = p.snap.SelY2;
    auto between = [this](int a, int b) {
        const int low = std::min(a, b);
        const int high = std::max(a, b);
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    };
    switch (below(forPress ? 7 : 9)) {
    case 0: // Strictly inside the frame, where there is an inside.
        return { between(x1 + 1, x2 - 1), between(y1 + 1, y2 - 1) };
    case 1: // On the frame's line.
        return chance(2) ? QPoint(chance(2) ? x1 : x2, between(y1, y2))
                         : QPoint(between(x1, x2), chance(2) ? y1 : y2);
    case 2: { // On a handle or its border: the 10 x 10 pixels around a corner.
        const int corner = static_cast<int>(below(4));
        const int cx = (corner == 0 || corner == 3) ? x1 : x2;
        const int cy = corner < 2 ? y1 : y2;
        return { cx - 5 + static_cast<int>(below(10)), cy - 5 + static_cast<int>(below(10)) };
    }
    case 3: { // On the readout.
        const QRect readout = forms::widgetOf(p.overlay.lblSize)->geometry();
        return { between(readout.left(), readout.right()),
            between(readout.top(), readout.bottom()) };
    }
    case 4: // The screen's edges.
        return chance(2)
            ? QPoint(chance(2) ? 0 : screen.width() - 1, between(0, screen.height() - 1))
            : QPoint(between(0, screen.width() - 1), chance(2) ? 0 : screen.height() - 1);
    case 7: // Beyond the edges, where only a held pointer's motions come from.
        return { between(-40, screen.width() + 40), between(-40, screen.height() + 40) };
    case 8: // A small step on from the last place.
        return m_last + QPoint(between(-3, 3), between(-3, 3));
    default:
        return { between(0, screen.width() - 1), between(0, screen.height() - 1) };
    }
}

bool SequenceRunner::run(int captures, int perCapture)
{
    for (int capture = 0; capture < captures && m_failure.isEmpty(); ++capture) {
        m_steps.clear();
        note(QStringLiteral("capture %1").arg(capture + 1));
        const bool ran = m_fixture.capture([this, perCapture] { oneCapture(perCapture); });
        m_mouse.reset();
        if (!m_failure.isEmpty())
            break;
        if (!ran) {
            fail(QStringLiteral("the capture did not run to its end"));
            break;
        }
        const QString picture = pictureDisagreement();
        if (!picture.isEmpty())
            fail(picture);
    }
    return m_failure.isEmpty();
}

void SequenceRunner::oneCapture(int perCapture)
{
    m_mouse = std::make_unique<WindowMouse>(forms::contentWidgetOf(m_fixture.program->overlay.pic));
    if (!check(QStringLiteral("when the overlay came up"))) {
        m_fixture.key(Qt::Key_Escape);
        return;
    }
    for (int i = 0; i < perCapture; ++i) {
        oneSequence();
        if (!m_failure.isEmpty()) {
            m_fixture.key(Qt::Key_Escape);
            return;
        }
    }
    // Some captures end in the middle of a gesture, with buttons still held.
    if (chance(3)) {
        note(QStringLiteral("a gesture cut short:"));
        press();
        const int motions = static_cast<int>(below(4));
        for (int i = 0; i < motions; ++i)
            move();
    }
    leave();
}

void SequenceRunner::oneSequence()
{
    ++m_sequences;
    note(QStringLiteral("sequence %1").arg(m_sequences));
    const int steps = 1 + static_cast<int>(below(12));
    for (int i = 0; i < steps; ++i)
        step();
    releaseAll();
    check(QStringLiteral("after the release of every button"));
}

void SequenceRunner::step()
{
    // Most events come close together, some within a double-click of the last press.
    m_mouse->wait(chance(3) ? static_cast<int>(below(60)) : static_cast<int>(below(700)));
    const std::uint32_t what = below(40);
    if (what < 10)
        press();
    else if (what < 24)
        move();
    else if (what < 32)
        release();
    else if (what < 39)
        key();
    else
        anotherWindow();
}

void SequenceRunner::press()
{
    Qt::MouseButton pressed = button();
    if (m_mouse->held() & pressed) {
        // A button that is down cannot go down again; another one can.
        for (Qt::MouseButton other : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            if (!(m_mouse->held() & other))
                pressed = other;
        }
        if (m_mouse->held() & pressed)
            return;
    }
    // While a button is down the pointer is wherever its last motion left it; otherwise it is
    // somewhere on the screen.
    const QSize screen = m_fixture.desktop.size();
    const QPoint anywhere = place(true);
    const QPoint at = m_mouse->held() ? m_last
                                      : QPoint(std::clamp(anywhere.x(), 0, screen.width() - 1),
                                          std::clamp(anywhere.y(), 0, screen.height() - 1));
    const Qt::KeyboardModifiers keys = modifiers();
    note(QStringLiteral("press %1 at %2").arg(buttonText(pressed), pointText(at)));
    m_last = at;
    m_mouse->press(at, pressed, keys);
}

void SequenceRunner::move()
{
    const QPoint to = place(false);
    note(QStringLiteral("move to %1").arg(pointText(to)));
    m_last = to;
    m_mouse->move(to, modifiers());
}

void SequenceRunner::release()
{
    const Qt::MouseButtons held = m_mouse->held();
    Qt::MouseButton released = button();
    if (!(held & released)) {
        if (held & Qt::LeftButton)
            released = Qt::LeftButton;
        else if (held & Qt::RightButton)
            released = Qt::RightButton;
        else if (held & Qt::MiddleButton)
            released = Qt::MiddleButton;
        else if (!chance(4))
            return; // Now and then a release with no press, as of a button held as Start came.
    }
    note(QStringLiteral("release %1 at %2").arg(buttonText(released), pointText(m_last)));
    m_mouse->release(m_last, released, modifiers());
}

void SequenceRunner::key()
{
    static const QList<Qt::Key> overlayKeys { Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
        Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Tab,
        Qt::Key_F1, Qt::Key_A };
    static const QList<Qt::Key> idleAidKeys = overlayKeys
        + QList<Qt::Key> { Qt::Key_C, Qt::Key_X, Qt::Key_Asterisk, Qt::Key_Backspace };
    // Digits come often enough for sizes of several of them to be typed.
    static const QList<Qt::Key> aidKeys = idleAidKeys
        + QList<Qt::Key> { Qt::Key_Z, Qt::Key_W, Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3,
              Qt::Key_5, Qt::Key_8, Qt::Key_9, Qt::Key_X, Qt::Key_1, Qt::Key_4 };
    if (m_keys == Keys::Aids && chance(4)) {
        typeSize();
        return;
    }
    const QList<Qt::Key> &keys = m_keys == Keys::Overlay
        ? overlayKeys
        : (m_keys == Keys::IdleAids ? idleAidKeys : aidKeys);
    const Qt::Key pressed = keys[below(std::uint32_t(keys.size()))];
    const Qt::KeyboardModifiers held = modifiers();
    note(QStringLiteral("key %1 with modifiers %2")
             .arg(QKeySequence(pressed).toString())
             .arg(int(held)));
    m_fixture.key(pressed, held);
}

void SequenceRunner::typeSize()
{
    // A whole size typed at once, as a user types one: up to four digits, "x" or "*", up to
    // four digits, now and then with a Backspace among them.
    QString typed;
    const auto digits = [this, &typed] {
        const int count = 1 + int(below(4));
        for (int i = 0; i < count; ++i) {
            const int digit = int(below(10));
            typed += QString::number(digit);
            m_fixture.key(Qt::Key(Qt::Key_0 + digit));
            if (chance(8)) {
                typed += QLatin1Char('<');
                m_fixture.key(Qt::Key_Backspace);
            }
        }
    };
    digits();
    const bool star = chance(3);
    typed += star ? QLatin1Char('*') : QLatin1Char('x');
    m_fixture.key(star ? Qt::Key_Asterisk : Qt::Key_X);
    digits();
    note(QStringLiteral("typed %1").arg(typed));
}

void SequenceRunner::anotherWindow()
{
    // Another window of the program comes up over the overlay and takes the activation, and
    // the buttons are let go over it. (Qt forgets a press once a modal window has blocked the
    // window that got it: that button's release and the drags of presses made before it is up
    // no longer reach any widget, so a button held through such a window leaves nothing
    // to agree on.) Then the overlay is active again.
    note(QStringLiteral("another window takes the activation"));
    QWidget *overlay = forms::widgetOf(m_fixture.program->overlay);
    {
        QWidget other;
        other.setWindowModality(Qt::ApplicationModal);
        other.resize(40, 40);
        other.show();
        other.activateWindow();
        waitUntil([overlay] { return !overlay->isActiveWindow(); });
        m_mouse->forgetButtons();
    }
    overlay->activateWindow();
    waitUntil([overlay] { return overlay->isActiveWindow(); });
}

void SequenceRunner::releaseAll()
{
    for (Qt::MouseButton held : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        if (!(m_mouse->held() & held))
            continue;
        m_mouse->wait(static_cast<int>(below(100)));
        note(QStringLiteral("release %1 at %2").arg(buttonText(held), pointText(m_last)));
        m_mouse->release(m_last, held);
    }
}

void SequenceRunner::leave()
{
    const Program &p = *m_fixture.program;
    m_frameAtLeave = p.overlay.shpBox.pixelRect();
    m_pictureBefore = p.main.picS.picture();
    m_accepted = below(3) != 0;
    note(m_accepted ? QStringLiteral("ENTER, the frame at %1 %2 x %3")
                          .arg(pointText(m_frameAtLeave.topLeft()))
                          .arg(m_frameAtLeave.width())
                          .arg(m_frameAtLeave.height())
                    : QStringLiteral("ESC"));
    m_fixture.key(m_accepted ? Qt::Key_Return : Qt::Key_Escape);
}

bool SequenceRunner::check(const QString &when)
{
    const QString wrong = ShownAgreement::disagreement(*m_fixture.program, m_fixture.desktop);
    if (!wrong.isEmpty())
        fail(when + QStringLiteral(": ") + wrong);
    return wrong.isEmpty();
}

QString SequenceRunner::pictureDisagreement() const
{
    if (!m_accepted)
        return QString();
    const QImage taken = m_fixture.program->main.picS.picture();
    const QRect frame = m_frameAtLeave;
    if (frame.isEmpty()) {
        // Nothing to take: the picture stays as it was.
        return taken == m_pictureBefore ? QString()
                                        : QStringLiteral("an empty frame changed the picture");
    }
    // Where the frame reaches beyond the desktop, the picture is white.
    QImage expected(frame.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    const QRect inside = frame.intersected(m_fixture.desktop.rect());
    painter.drawImage(inside.topLeft() - frame.topLeft(), m_fixture.desktop, inside);
    painter.end();
    if (taken.convertToFormat(QImage::Format_RGB32) != expected)
        return QStringLiteral("ENTER took a picture of %1 x %2, not the frame's pixels")
            .arg(taken.width())
            .arg(taken.height());
    return QString();
}

void SequenceRunner::fail(const QString &what)
{
    if (!m_failure.isEmpty())
        return;
    m_failure = QStringLiteral("seed %1, sequence %2: %3\nsteps:\n  %4")
                    .arg(m_seed)
                    .arg(m_sequences)
                    .arg(what, m_steps.join(QStringLiteral("\n  ")));
}

void SequenceRunner::note(const QString &stepText)
{
    // Only the current capture's steps are kept; they are what a failure is replayed from.
    m_steps << stepText;
}
