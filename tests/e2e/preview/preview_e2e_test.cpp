#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Small enough for the main window's viewport, away from the first selection's marks.
const QRect region(100, 60, 150, 110);
// Larger than 800 x 600: the preview shrinks it three steps, to 746 x 560 pixels.
const QRect largeRegion(120, 100, 1024, 768);
constexpr QSize largePreview(746, 560);

// Puts the main window in the top-left corner, out of the way of the centred preview and dialog.
bool moveMainAside(KestrovaSession &session)
{
    const bool moved = session.x()
                           .run(QStringLiteral("xdotool"),
                               { QStringLiteral("windowmove"), XTool::hexId(session.mainWindow()),
                                   QStringLiteral("0"), QStringLiteral("0") })
                           .ok();
    KestrovaSession::settle(300);
    return moved;
}

// Whether the preview shows the whole picture scaled to its size: each sampled pixel is close to
// the pattern pixel it stands for. Samples near the pattern's tile edges, where colours jump,
// are left out, since scaling blends across them.
QString scaledProblem(const QImage &shown, const QRect &source)
{
    constexpr int tolerance = 8;
    const double scaleX = double(source.width()) / shown.width();
    const double scaleY = double(source.height()) / shown.height();
    int compared = 0;
    for (int y = 2; y < shown.height() - 2; y += 23) {
        for (int x = 2; x < shown.width() - 2; x += 19) {
            const int sx = source.x() + int((x + 0.5) * scaleX);
            const int sy = source.y() + int((y + 0.5) * scaleY);
            if (sx % 256 < 4 || sx % 256 > 251 || sy % 256 < 4 || sy % 256 > 251)
                continue;
            const QRgb expected = DesktopPattern::at(sx, sy);
            const QRgb actual = shown.pixel(x, y);
            if (std::abs(qRed(actual) - qRed(expected)) > tolerance
                || std::abs(qGreen(actual) - qGreen(expected)) > tolerance
                || qBlue(actual) != qBlue(expected))
                return QStringLiteral("preview pixel (%1, %2) is %3, the picture's (%4, %5) is %6")
                    .arg(x)
                    .arg(y)
                    .arg(ImageComparison::colourName(actual))
                    .arg(sx)
                    .arg(sy)
                    .arg(ImageComparison::colourName(expected));
            ++compared;
        }
    }
    return compared > 100 ? QString() : QStringLiteral("only %1 pixels compared").arg(compared);
}

enum class Action { Copy, PictureDoubleClick, CloseBox, Start, CancelledSave, Save };

} // namespace

// The preview in the real program: its size and place, and what closes it, checked against the
// known desktop pattern.
class PreviewE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsALargeCaptureCentred();
    void previewClosesOrStays_data();
    void previewClosesOrStays();
};

void PreviewE2eTest::previewShowsALargeCaptureCentred()
{
    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(moveMainAside(session));
    QVERIFY2(output.captureFirst(largeRegion), qPrintable(output.error()));
    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    const auto preview = output.waitForPreview();
    QVERIFY2(preview, qPrintable(output.error()));

    XTool &x = session.x();
    const QRect client = x.windowGeometry(*preview);
    QCOMPARE(client.size(), largePreview);
    // Centred on the screen; the window manager's title bar and frame move the client area a
    // little off the centre.
    const QPoint offCentre = client.center() - QRect(QPoint(0, 0), session.screenSize()).center();
    QVERIFY2(std::abs(offCentre.x()) <= 4 && std::abs(offCentre.y()) <= 16,
        qPrintable(QStringLiteral("client area at %1, %2").arg(client.x()).arg(client.y())));
    // A tool window, which task bars leave out.
    const XTool::Result type = x.run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), XTool::hexId(*preview), QStringLiteral("_NET_WM_WINDOW_TYPE") });
    QVERIFY2(type.output.contains("_NET_WM_WINDOW_TYPE_UTILITY"), type.output.constData());

    ScreenshotArchive::save(x.screenshot(), QStringLiteral("preview-large"));
    const QImage shown = x.windowShot(*preview);
    const QString problem = scaledProblem(shown, largeRegion);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // A second double-click brings the same preview forward, unchanged.
    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    KestrovaSession::settle(500);
    QCOMPARE(output.preview(), preview);
    QCOMPARE(x.windowGeometry(*preview), client);
}

void PreviewE2eTest::previewClosesOrStays_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("Copy") << Action::Copy << true;
    QTest::newRow("double-click on its picture") << Action::PictureDoubleClick << false;
    QTest::newRow("its close box") << Action::CloseBox << false;
    QTest::newRow("Start") << Action::Start << false;
    QTest::newRow("cancelled Save") << Action::CancelledSave << false;
    QTest::newRow("Save") << Action::Save << false;
}

void PreviewE2eTest::previewClosesOrStays()
{
    QFETCH(Action, action);
    QFETCH(bool, staysOpen);

    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY(moveMainAside(session));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
    const auto preview = output.waitForPreview();
    QVERIFY2(preview, qPrintable(output.error()));
    QCOMPARE(session.x().windowGeometry(*preview).size(), region.size());
    QTemporaryDir folder;

    XTool &x = session.x();
    switch (action) {
    case Action::Copy:
        QVERIFY2(session.clickInMain(KestrovaSession::copyButton()), qPrintable(session.error()));
        break;
    case Action::PictureDoubleClick: {
        const QRect client = x.windowGeometry(*preview);
        QVERIFY(x.mouseMove(client.center()));
        QVERIFY(x.click(XTool::Button::Left, 2));
        break;
    }
    case Action::CloseBox:
        QVERIFY2(x.closeWindow(*preview), qPrintable(x.lastError()));
        break;
    case Action::Start:
        QVERIFY2(session.startCapture(), qPrintable(session.error()));
        QVERIFY(!output.preview());
        QVERIFY2(session.finishCapture(QStringLiteral("Escape")), qPrintable(session.error()));
        break;
    case Action::CancelledSave:
    case Action::Save:
        QVERIFY2(output.openSaveDialog(), qPrintable(output.error()));
        // Gone before the dialog is answered.
        QVERIFY(!output.preview());
        if (action == Action::Save) {
            const QString picture = folder.filePath(QStringLiteral("picture.bmp"));
            QVERIFY2(output.typeText(picture), qPrintable(output.error()));
            QVERIFY2(
                output.acceptDialog() && output.waitForSaved(picture), qPrintable(output.error()));
            QCOMPARE(
                TestFiles::entries(folder.path()), QStringList { QStringLiteral("picture.bmp") });
        } else {
            QVERIFY2(output.cancelDialog(), qPrintable(output.error()));
            QVERIFY(TestFiles::entries(folder.path()).isEmpty());
        }
        break;
    }
    KestrovaSession::settle(500);

    if (staysOpen) {
        QCOMPARE(output.preview(), preview);
    } else {
        QVERIFY2(output.waitForNoPreview(), qPrintable(output.error()));
        // Closed means unloaded: the next opening makes a new window.
        QVERIFY2(output.doubleClickPicture(), qPrintable(output.error()));
        const auto reopened = output.waitForPreview();
        QVERIFY2(reopened, qPrintable(output.error()));
        QVERIFY(*reopened != *preview);
        QCOMPARE(session.x().windowGeometry(*reopened).size(), region.size());
    }
    QVERIFY(output.noMessageBox());
}

QTEST_GUILESS_MAIN(PreviewE2eTest)
#include "preview_e2e_test.moc"
