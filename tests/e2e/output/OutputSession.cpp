/*
 * Works the running program from outside, by sending keys and clicks through the X tools and
 * polling the window list or the folder until the expected result shows or a time limit passes. A
 * test usually goes from captureFirst() to openSaveDialog(), typeText() and perhaps chooseType(),
 * then to acceptDialog() or cancelDialog(), and last to waitForSaved(). The dialog steps rely on
 * the keyboard focus the step before them left behind. The session is borrowed and must outlive
 * this object; failing steps leave their reason in m_error through fail().
 */
#include "OutputSession.h"

#include "harness/ScreenshotArchive.h"
#include "support/RegionKeys.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

const QString OutputSession::dialogTitle = QStringLiteral("请输入要保存的文件名");

namespace {

// Each wait gets this limit for itself, so acceptDialog() with a replace question can take about
// twice as long.
constexpr int stepTimeoutMs = 10000;
constexpr int pollMs = 100;
// Long enough for the client to read each new key map before xdotool restores the old one.
constexpr int slowTypingDelayMs = 250;
constexpr qsizetype keysPerCall = 40;
// The first selection of every run.
constexpr QPoint firstCorner0(5, 4);
// Both corners belong to the selection, which is therefore 38 by 38 pixels (42 - 5 + 1).
constexpr QPoint firstCorner2(42, 41);

// Window searches take regular expressions. Escaping and anchoring the title keeps out windows
// that merely contain it.
QString exactly(const QString &title)
{
    return QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
}

// The presses as xdotool names them, "ctrl+shift+Right".
QStringList xdotoolNames(const QList<KeyStroke> &strokes)
{
    QStringList names;
    for (const KeyStroke &stroke : strokes) {
        QString name;
        // Ctrl and Shift are the only modifiers carried over; a stroke that needs another one
        // would lose it here.
        if (stroke.modifiers & Qt::ControlModifier)
            name += QStringLiteral("ctrl+");
        if (stroke.modifiers & Qt::ShiftModifier)
            name += QStringLiteral("shift+");
        // Qt's portable names of the arrows are the X key names xdotool takes.
        name += QKeySequence(stroke.key).toString(QKeySequence::PortableText);
        names << name;
    }
    return names;
}

} // namespace

OutputSession::OutputSession(KestrovaSession &session)
    : m_session(session)
{
}

// Returns false so that a bool step can end with "return fail(...)"; steps that return an optional
// call it and then return nullopt. Each call replaces the earlier message, adding the X tool's
// last error if there is one and the program's own error text.
bool OutputSession::fail(const QString &message)
{
    m_error = message;
    if (!m_session.x().lastError().isEmpty())
        m_error += QStringLiteral(" (") + m_session.x().lastError() + QLatin1Char(')');
    m_error += QLatin1Char('\n') + m_session.program().errorString();
    return false;
}

QString OutputSession::selectionKeys(const QRect &region)
{
    // Moving the frame carries both corners along, so the handle has only the remaining difference
    // to cover. For a region at (25, 14) of 50 by 40, the shift is (20, 10), the second corner
    // lands on (62, 51), and the handle moves by (12, 2) to reach (74, 53).
    const QPoint shift = region.topLeft() - firstCorner0;
    const QPoint corner2 = firstCorner2 + shift;
    QStringList keys;
    keys << xdotoolNames(RegionKeys::moveFrame(shift));
    keys << QStringLiteral("Tab") << QStringLiteral("Tab");
    keys << xdotoolNames(RegionKeys::moveHandle(region.bottomRight() - corner2));
    return keys.join(QLatin1Char(' '));
}

bool OutputSession::captureFirst(const QRect &region)
{
    if (!m_session.startCapture())
        return fail(m_session.error());
    // In portions, so that no single xdotool call runs into the tool's timeout.
    const QStringList keys = selectionKeys(region).split(QLatin1Char(' '));
    // With 95 keys the calls carry 40, 40 and 15. The order must stay, since the Tabs decide which
    // handle the later arrows move.
    for (qsizetype at = 0; at < keys.size(); at += keysPerCall) {
        const QString portion = keys.mid(at, keysPerCall).join(QLatin1Char(' '));
        if (!m_session.x().key(portion))
            return fail(QStringLiteral("the selection keys did not reach the overlay: ") + portion);
    }
    if (!m_session.finishCapture(QStringLiteral("Return")))
        return fail(m_session.error());
    return true;
}

std::optional<XTool::WindowId> OutputSession::openSaveDialog()
{
    if (!m_session.clickInMain(KestrovaSession::saveButton())) {
        fail(m_session.error());
        return std::nullopt;
    }
    const auto dialog = m_session.x().waitForWindow(exactly(dialogTitle), stepTimeoutMs);
    if (!dialog) {
        fail(QStringLiteral("no save dialog appeared after Save"));
        return std::nullopt;
    }
    // The name field takes the keyboard once the window manager has given the dialog the focus.
    m_session.x().activate(*dialog);
    KestrovaSession::settle(300);
    return dialog;
}

bool OutputSession::typeText(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const bool ascii = text[at].unicode() < 0x80;
        qsizetype end = at;
        // Takes the longest run of one kind, so "a中文b" is typed in three calls. Both halves of a
        // surrogate pair lie above 0x80 and so are never split between calls.
        while (end < text.size() && (text[end].unicode() < 0x80) == ascii)
            ++end;
        const QString run = text.mid(at, end - at);
        const bool typed = ascii ? m_session.x().type(run)
                                 : m_session.x()
                                       .run(QStringLiteral("xdotool"),
                                           { QStringLiteral("type"), QStringLiteral("--delay"),
                                               QString::number(slowTypingDelayMs), run })
                                       .ok();
        if (!typed)
            return fail(QStringLiteral("could not type ") + run);
        at = end;
    }
    KestrovaSession::settle();
    return true;
}

bool OutputSession::chooseType(int index, const QString &screenshotName)
{
    XTool &x = m_session.x();
    if (!x.key(QStringLiteral("Tab")) || !x.key(QStringLiteral("alt+Down")))
        return fail(QStringLiteral("could not open the type list"));
    KestrovaSession::settle(400);
    if (!screenshotName.isEmpty())
        ScreenshotArchive::save(x.screenshot(), screenshotName);
    // Down is sent `index` times from the entry the list opens on, so `index` is a position in the
    // list only while the first entry is the current one. Zero keeps the current entry.
    for (int step = 0; step < index; ++step) {
        if (!x.key(QStringLiteral("Down")))
            return fail(QStringLiteral("could not move in the type list"));
    }
    if (!x.key(QStringLiteral("Return")) || !x.key(QStringLiteral("shift+Tab")))
        return fail(QStringLiteral("could not pick the type"));
    KestrovaSession::settle();
    return true;
}

// A replace question has the same title, so this waits until both the dialog and any question have
// gone.
bool OutputSession::waitForNoDialog()
{
    if (!m_session.x().waitForNoWindow(exactly(dialogTitle), stepTimeoutMs))
        return fail(QStringLiteral("the save dialog did not go away"));
    KestrovaSession::settle(300);
    return true;
}

bool OutputSession::acceptDialog(bool replacing)
{
    XTool &x = m_session.x();
    if (!x.key(QStringLiteral("Return")))
        return fail(QStringLiteral("Return did not reach the dialog"));
    if (replacing) {
        // The question carries the dialog's title too.
        const QDeadlineTimer deadline(stepTimeoutMs);
        QList<XTool::WindowId> windows;
        // One match is the save dialog itself; the second is the question. Sending Y before it is
        // there would put the letter into the dialog instead.
        while ((windows = x.searchWindows(exactly(dialogTitle), true)).size() < 2) {
            if (deadline.hasExpired())
                return fail(QStringLiteral("the dialog did not ask whether to replace the file"));
            QTest::qWait(pollMs);
        }
        KestrovaSession::settle(300);
        if (!x.key(QStringLiteral("y")))
            return fail(QStringLiteral("Y did not reach the replace question"));
    }
    return waitForNoDialog();
}

bool OutputSession::cancelDialog()
{
    if (!m_session.x().key(QStringLiteral("Escape")))
        return fail(QStringLiteral("Escape did not reach the dialog"));
    return waitForNoDialog();
}

bool OutputSession::saveAs(const QString &fileName)
{
    // Stops at the first step that fails, keeping that step's error. The name must be new: an
    // unanswered replace question would stay open and waitForNoDialog() would time out.
    return openSaveDialog() && typeText(fileName) && acceptDialog();
}

bool OutputSession::waitForSaved(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QDeadlineTimer deadline(stepTimeoutMs);
    do {
        // Hidden is needed because the temporary names begin with a dot, which a plain listing
        // leaves out.
        const QStringList temporary = file.absoluteDir().entryList(
            { QStringLiteral(".kestrova-*") }, QDir::Files | QDir::Hidden | QDir::System);
        // The static exists() asks the file system in each round, while a QFileInfo object may
        // answer from its cache. That is why `file` serves only to find the folder.
        if (QFileInfo::exists(fileName) && temporary.isEmpty())
            return true;
        QTest::qWait(pollMs);
    } while (!deadline.hasExpired());
    // Hidden entries are listed too, so a leftover temporary file shows up in the error.
    const QStringList held
        = file.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return fail(QStringLiteral("%1 was not written; the folder holds: %2")
                    .arg(fileName, held.join(QStringLiteral(", "))));
}

std::optional<XTool::WindowId> OutputSession::waitForMessageBox()
{
    const QDeadlineTimer deadline(stepTimeoutMs);
    do {
        for (const XTool::WindowId window :
            m_session.x().searchWindows(exactly(KestrovaSession::windowTitle), true)) {
            // The main window has the same title, so only its id tells it from a box.
            if (window != m_session.mainWindow())
                return window;
        }
        QTest::qWait(pollMs);
    } while (!deadline.hasExpired());
    fail(QStringLiteral("no message box appeared"));
    return std::nullopt;
}

// Looks once, without waiting, so a box that opens later is missed. The main window must itself be
// found: an empty result also gives false.
bool OutputSession::noMessageBox()
{
    const QList<XTool::WindowId> windows
        = m_session.x().searchWindows(exactly(KestrovaSession::windowTitle), true);
    return windows == QList<XTool::WindowId> { m_session.mainWindow() };
}

std::optional<XTool::WindowId> OutputSession::preview()
{
    // The program's top-level windows carry its window class; of those, the preview is the one
    // whose title bar shows nothing (its caption is empty, shown as a single blank).
    XTool &x = m_session.x();
    const XTool::Result found = x.run(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(m_session.program().processId()), QStringLiteral("--classname"),
            QStringLiteral("^kestrova$") });
    for (const QByteArray &line : found.output.split('\n')) {
        // The piece after the last newline is empty and fails to parse, which skips it.
        bool ok = false;
        const XTool::WindowId window = line.trimmed().toUInt(&ok);
        if (!ok || window == m_session.mainWindow())
            continue;
        const XTool::Result name = x.run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), XTool::hexId(window), QStringLiteral("WM_NAME") });
        // "WM_NAME(STRING) = \" \"" for the blank title.
        const qsizetype equals = name.output.indexOf('=');
        // The "?" stands in when the reply has no equals sign, so that an unreadable title does
        // not pass for a blank one. A reply ending in = " " loses its quotes, then its blank, and
        // comes out empty.
        QByteArray title = equals < 0 ? QByteArray("?") : name.output.mid(equals + 1).trimmed();
        if (title.startsWith('"') && title.endsWith('"') && title.size() >= 2)
            title = title.mid(1, title.size() - 2).trimmed();
        if (name.ok() && title.isEmpty())
            return window;
    }
    return std::nullopt;
}

std::optional<XTool::WindowId> OutputSession::waitForPreview()
{
    const QDeadlineTimer deadline(stepTimeoutMs);
    do {
        if (const auto window = preview()) {
            // Gives the new window time to settle before the caller takes a screenshot or sends
            // input.
            KestrovaSession::settle(300);
            return window;
        }
        QTest::qWait(pollMs);
    } while (!deadline.hasExpired());
    fail(QStringLiteral("no preview window appeared"));
    return std::nullopt;
}

bool OutputSession::waitForNoPreview()
{
    const QDeadlineTimer deadline(stepTimeoutMs);
    do {
        if (!preview())
            return true;
        QTest::qWait(pollMs);
    } while (!deadline.hasExpired());
    return fail(QStringLiteral("the preview window is still there"));
}

bool OutputSession::doubleClickPicture()
{
    // The clicks land four pixels right of and below the viewport's origin, so the picture has to
    // cover that point.
    if (!m_session.clickInMain(
            KestrovaSession::viewportOrigin() + QPoint(4, 4), XTool::Button::Left, 2))
        return fail(m_session.error());
    return true;
}
