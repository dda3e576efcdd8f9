#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QRect region(100, 60, 120, 90);

// Every file and folder below `folder`, as paths relative to it.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

// The dialog window and the title bar the window manager gives it.
QImage windowShot(KestrovaSession &session, XTool::WindowId window)
{
    KestrovaSession::settle(300);
    const QRect area = session.x().windowGeometry(window).adjusted(-8, -30, 8, 8);
    return session.x().screenshot().copy(area);
}

} // namespace

// A whole run that saves, replaces a file and meets an error leaves nothing behind in the
// user's configuration, data and home folders; and the dialog, its replace question and the
// error box speak the program's language (their screenshots are kept for a look).
class StoresNothingE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void runLeavesTheUsersFoldersEmpty();
};

void StoresNothingE2eTest::runLeavesTheUsersFoldersEmpty()
{
    QTemporaryDir user;
    QVERIFY(user.isValid());
    const QDir folders(user.path());
    for (const QString &name : { QStringLiteral("home"), QStringLiteral("config"),
             QStringLiteral("data"), QStringLiteral("pictures") })
        QVERIFY(folders.mkdir(name));
    const QString pictures = folders.filePath(QStringLiteral("pictures"));

    KestrovaSession session;
    session.program().setEnvironmentVariable(
        QStringLiteral("HOME"), folders.filePath(QStringLiteral("home")));
    session.program().setEnvironmentVariable(
        QStringLiteral("XDG_CONFIG_HOME"), folders.filePath(QStringLiteral("config")));
    session.program().setEnvironmentVariable(
        QStringLiteral("XDG_DATA_HOME"), folders.filePath(QStringLiteral("data")));
    qInfo("the program runs in the locale %s", qgetenv("LC_ALL").constData());
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));

    const QString picture = QDir(pictures).filePath(QStringLiteral("picture.png"));
    QVERIFY2(output.saveAs(picture) && output.waitForSaved(picture), qPrintable(output.error()));
    QVERIFY(output.noMessageBox());
    const auto first = ImageComparison::againstPattern(QImage(picture), region.topLeft());
    QVERIFY2(first.matches, qPrintable(first.message));

    // Again under the same name: the dialog starts in the folder of the last save, and asks
    // before it replaces the file.
    const auto dialog = output.openSaveDialog();
    QVERIFY2(dialog, qPrintable(output.error()));
    ScreenshotArchive::save(windowShot(session, *dialog), QStringLiteral("language-save-dialog"));
    QVERIFY2(output.typeText(QStringLiteral("picture.png")), qPrintable(output.error()));
    QVERIFY(session.x().key(QStringLiteral("Return")));
    QList<XTool::WindowId> asking;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (asking = session.x().searchWindows(
             QStringLiteral("^") + OutputSession::dialogTitle + QStringLiteral("$"), true))
                .size()
            >= 2,
        "the dialog did not ask whether to replace the file", 10000);
    KestrovaSession::settle(300);
    ScreenshotArchive::save(session.x().screenshot(), QStringLiteral("language-replace-question"));
    QVERIFY(session.x().key(QStringLiteral("y")));
    QTRY_VERIFY_WITH_TIMEOUT(
        session.x()
            .searchWindows(
                QStringLiteral("^") + OutputSession::dialogTitle + QStringLiteral("$"), true)
            .isEmpty(),
        10000);
    KestrovaSession::settle(300);
    QVERIFY(output.noMessageBox());
    QCOMPARE(everythingBelow(pictures), QStringList { QStringLiteral("picture.png") });

    // A save into a missing folder: the system's reason in a box.
    QVERIFY2(output.openSaveDialog(), qPrintable(output.error()));
    QVERIFY2(output.typeText(QDir(pictures).filePath(QStringLiteral("missing/picture.bmp"))),
        qPrintable(output.error()));
    QVERIFY2(output.acceptDialog(), qPrintable(output.error()));
    const auto box = output.waitForMessageBox();
    QVERIFY2(box, qPrintable(output.error()));
    ScreenshotArchive::save(windowShot(session, *box), QStringLiteral("language-error-box"));
    session.x().activate(*box);
    KestrovaSession::settle();
    QVERIFY(session.x().key(QStringLiteral("Return")));
    QTRY_VERIFY2_WITH_TIMEOUT(output.noMessageBox(), "the error box did not go away", 10000);

    QVERIFY2(session.clickInMain(KestrovaSession::exitButton()), qPrintable(session.error()));
    const std::optional<int> exitCode = session.program().waitForExit(20000);
    QVERIFY2(exitCode, qPrintable(session.program().errorString()));

    for (const QString &name :
        { QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data") }) {
        const QStringList left = everythingBelow(folders.filePath(name));
        QVERIFY2(left.isEmpty(),
            qPrintable(name + QStringLiteral(" holds ") + left.join(QStringLiteral(", "))));
    }
}

QTEST_GUILESS_MAIN(StoresNothingE2eTest)
#include "stores_nothing_e2e_test.moc"
