// The program as the Debian package installs it into a minimal Debian system: package-root-check
// makes the system, installs the package there with apt and runs this test on the test's display,
// once with the package's dependencies alone and once with what it recommends too. The program
// runs inside that system through $KESTROVA_BINARY (a chroot), so it finds only the files the
// packages brought.

#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

// Small enough for the main window's viewport, away from the first selection's marks.
const QRect region(100, 60, 150, 110);

} // namespace

class PackageRootE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tifNameGetsWhatThePackagesGive();

private:
    // The minimal system, as the host sees it.
    QString m_root;
    // "depends" with the package's dependencies alone, "recommends" with its recommendations.
    QString m_stage;
};

void PackageRootE2eTest::initTestCase()
{
    m_root = qEnvironmentVariable("KESTROVA_PACKAGE_ROOT");
    m_stage = qEnvironmentVariable("KESTROVA_PACKAGE_STAGE");
    QVERIFY2(QFileInfo(m_root + QStringLiteral("/usr/bin/kestrova")).isExecutable(),
        "KESTROVA_PACKAGE_ROOT holds no installed kestrova");
    QVERIFY2(m_stage == QLatin1String("depends") || m_stage == QLatin1String("recommends"),
        "KESTROVA_PACKAGE_STAGE is neither depends nor recommends");
}

// A name ending in .tif gets TIFF data where the image format plugins are installed, and BMP
// data, as for any name Qt has no writer for, where they are not; the save dialog opens either
// way, in Chinese where Qt's translations are installed. The picture is the region in both.
void PackageRootE2eTest::tifNameGetsWhatThePackagesGive()
{
    const bool recommended = m_stage == QLatin1String("recommends");
    const QString name = QStringLiteral("/tmp/picture-%1.tif").arg(m_stage);
    const QString onHost = m_root + name;
    QFile::remove(onHost);

    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    const auto dialog = output.openSaveDialog();
    QVERIFY2(dialog, qPrintable(output.error()));
    KestrovaSession::settle(500);
    ScreenshotArchive::save(
        session.x().screenshot(), QStringLiteral("package-root-save-dialog-") + m_stage);
    // Qt finds its translations in its own folder of the system the program runs in.
    const QString translation
        = m_root + QStringLiteral("/usr/share/qt6/translations/qtbase_zh_CN.qm");
    QCOMPARE(QFileInfo::exists(translation), recommended);

    QVERIFY2(output.typeText(name), qPrintable(output.error()));
    QVERIFY2(output.acceptDialog(), qPrintable(output.error()));
    QVERIFY(output.noMessageBox());
    // The program writes the file once the dialog has gone; under load that can take longer
    // than the dialog's settling time. A new file appears whole, by a rename.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(onHost), qPrintable(onHost), 10000);

    const QByteArray data = TestFiles::contents(onHost);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(QImageReader::imageFormat(&buffer), recommended ? QByteArray("tiff") : "bmp");
    const auto outcome = ImageComparison::againstPattern(QImage::fromData(data), region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));

    QVERIFY(session.x().closeWindow(session.mainWindow()));
    const auto code = session.program().waitForExit(10000);
    QVERIFY2(code, qPrintable(session.program().errorString()));
    QCOMPARE(*code, 0);
}

QTEST_GUILESS_MAIN(PackageRootE2eTest)
#include "package_root_e2e_test.moc"
