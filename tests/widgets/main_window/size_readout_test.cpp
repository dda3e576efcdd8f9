#include "ProgramFixture.h"

#include "forms/TestingWidgets.h"
#include "forms/WholeNumbers.h"

#include <QtTest>

#include <QFontMetrics>
#include <QWidget>

namespace {

// The columns of `area` in which some pixel differs from the background colour: where text is.
QList<int> textColumns(const QImage &area, QRgb background)
{
    QList<int> columns;
    for (int x = 0; x < area.width(); ++x) {
        for (int y = 0; y < area.height(); ++y) {
            if (area.pixel(x, y) != background) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

// The size readout beside "长宽" shows the whole size, on one line, for any picture up to
// 99999 x 99999 pixels, without covering the hint beside it or moving any label.
class SizeReadoutTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeSizeIsReadable_data();
    void wholeSizeIsReadable();
};

void SizeReadoutTest::wholeSizeIsReadable_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("9") << 9 << 9;
    QTest::newRow("99") << 99 << 99;
    QTest::newRow("999") << 999 << 999;
    QTest::newRow("1920") << 1920 << 1080;
    QTest::newRow("99999") << 99999 << 99999;
}

void SizeReadoutTest::wholeSizeIsReadable()
{
    QFETCH(int, width);
    QFETCH(int, height);

    ProgramFixture fixture;
    fixture.start();
    // A first capture gives the window its working size, with the label row in view.
    QVERIFY(fixture.capture([&fixture] { fixture.key(Qt::Key_Return); }));
    frmSnap &main = fixture.program->main;
    const QRect label1 = main.Label1.pixelRect();
    const QRect readout = main.lblAfm.pixelRect();
    const QRect hint = main.Label2.pixelRect();
    const QImage before = forms::contentWidgetOf(main)->grab().toImage();

    const QString caption
        = forms::numberText(width) + QStringLiteral(" x") + forms::numberText(height);
    main.lblAfm.setCaption(caption);
    QApplication::processEvents();
    const QImage shown
        = forms::contentWidgetOf(main)->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // No label has moved, and the other two look as they did.
    QCOMPARE(main.Label1.pixelRect(), label1);
    QCOMPARE(main.lblAfm.pixelRect(), readout);
    QCOMPARE(main.Label2.pixelRect(), hint);
    QCOMPARE(shown.copy(hint), before.convertToFormat(QImage::Format_RGB32).copy(hint));
    QCOMPARE(shown.copy(label1), before.convertToFormat(QImage::Format_RGB32).copy(label1));

    // The readout's text lies wholly left of the hint, on one line, and spans as much as the
    // whole caption needs in the font it is shown in: nothing is cut off or wrapped away.
    const QRect uncovered(
        readout.left(), readout.top(), hint.left() - readout.left(), readout.height());
    const QRgb background = shown.pixel(uncovered.left(), uncovered.top());
    const QList<int> columns = textColumns(shown.copy(uncovered), background);
    QVERIFY2(!columns.isEmpty(), "no text is painted");
    const QFontMetrics metrics(main.lblAfm.shownFont());
    const int needed = metrics.horizontalAdvance(caption.trimmed());
    const int painted = columns.constLast() - columns.constFirst() + 1;
    QVERIFY2(painted >= needed - 3 && painted <= needed + 1,
        qPrintable(
            QStringLiteral("painted %1 pixels wide, the text needs %2").arg(painted).arg(needed)));
    QVERIFY2(columns.constLast() < uncovered.width() - 1, "the text runs under the hint");
    QVERIFY2(metrics.height() <= readout.height() + 1, "the text is higher than the row");
    QVERIFY(QFontInfo(main.lblAfm.shownFont()).pixelSize() >= 8);
}

QTEST_MAIN(SizeReadoutTest)
#include "size_readout_test.moc"
