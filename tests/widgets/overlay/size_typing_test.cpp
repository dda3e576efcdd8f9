#include "OverlayMouse.h"
#include "OverlayState.h"
#include "ProgramFixture.h"

#include "overlay/frmFullScr.h"

#include <QTest>

namespace {

// Types `keys` on the overlay: digits, "x", "*", "<" for Backspace and ">" for Right.
void typeOn(ProgramFixture &fixture, const QString &keys)
{
    for (const QChar key : keys) {
        if (key.isDigit())
            fixture.key(Qt::Key(Qt::Key_0 + key.digitValue()));
        else if (key == QLatin1Char('x'))
            fixture.key(Qt::Key_X);
        else if (key == QLatin1Char('*'))
            fixture.key(Qt::Key_Asterisk);
        else if (key == QLatin1Char('<'))
            fixture.key(Qt::Key_Backspace);
        else if (key == QLatin1Char('>'))
            fixture.key(Qt::Key_Right);
    }
}

} // namespace

// Typing the size on the real overlay: the readout shows what is typed, and the frame takes the
// size as soon as both numbers are complete, from its top-left corner and on the screen.
class SizeTypingTest : public QObject
{
    Q_OBJECT

private slots:
    void frameTakesTheTypedSize_data();
    void frameTakesTheTypedSize();
    void readoutShowsWhatIsTyped();
    void escapeWhileTypingTakesNothing();
};

void SizeTypingTest::frameTakesTheTypedSize_data()
{
    QTest::addColumn<QList<QPoint>>("draw");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QString>("readout");
    const QList<QPoint> none;
    // The first selection is (5, 4) to (42, 41), on a 400 x 300 desktop.
    QTest::newRow("from the top-left corner")
        << none << "100x50" << QRect(5, 4, 100, 50) << " 100 x 50 ";
    QTest::newRow("star") << none << "64*48" << QRect(5, 4, 64, 48) << " 64 x 48 ";
    QTest::newRow("zero is one pixel") << none << "0x0" << QRect(5, 4, 1, 1) << " 1 x 1 ";
    QTest::newRow("too large: the screen")
        << none << "1280x800" << QRect(0, 0, 400, 300) << " 400 x 300 ";
    QTest::newRow("edited") << none << "100x50<<7" << QRect(5, 4, 100, 7) << " 100 x 7 ";
    QTest::newRow("width edited after the height")
        << none << "100x50<<<<<2x9" << QRect(5, 4, 12, 9) << " 12 x 9 ";
    QTest::newRow("kept on the screen")
        << QList<QPoint> { { 350, 250 }, { 390, 290 }, { 390, 290 } } << "100x100"
        << QRect(300, 200, 100, 100) << " 100 x 100 ";
    // Any other key ends the typing and does what it does: Right moves corner 1.
    QTest::newRow("other key after a complete size")
        << none << "100x50>" << QRect(6, 4, 99, 50) << " 99 x 50 ";
    QTest::newRow("other key before the size is complete")
        << none << "100x>" << QRect(6, 4, 37, 38) << " 37 x 38 ";
    QTest::newRow("typing again after another key")
        << none << "100x50>20x10" << QRect(6, 4, 20, 10) << " 20 x 10 ";
}

void SizeTypingTest::frameTakesTheTypedSize()
{
    QFETCH(QList<QPoint>, draw);
    QFETCH(QString, keys);
    QFETCH(QRect, frame);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    OverlayMouse mouse(p.overlay);
    QString readout;
    QString settled;
    QVERIFY(fixture.capture([&] {
        mouse.drag(draw);
        typeOn(fixture, keys);
        readout = p.overlay.lblSize.caption();
        settled = OverlayState::settled(p);
        fixture.key(Qt::Key_Return);
    }));
    QTEST(readout, "readout");
    QVERIFY2(settled.isEmpty(), qPrintable(settled));
    QCOMPARE(OverlayState::selection(p), frame);
    QCOMPARE(
        p.main.picS.picture().convertToFormat(QImage::Format_RGB32), fixture.desktop.copy(frame));
}

void SizeTypingTest::readoutShowsWhatIsTyped()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QStringList readouts;
    QList<QRect> frames;
    QVERIFY(fixture.capture([&] {
        for (const QString keys : { "1", "2", "x", "3", "<", "<", "<", "<" }) {
            typeOn(fixture, keys);
            readouts << p.overlay.lblSize.caption();
            frames << OverlayState::selection(p);
        }
        fixture.key(Qt::Key_Escape);
    }));
    const QStringList expected { " 1", " 12", " 12 x", " 12 x 3 ", " 12 x", " 12", " 1",
        " 12 x 3 " };
    QCOMPARE(readouts, expected);
    // The frame keeps the last complete size until another one is typed.
    QCOMPARE(frames[2], QRect(5, 4, 38, 38));
    QCOMPARE(frames[3], QRect(5, 4, 12, 3));
    QCOMPARE(frames[7], QRect(5, 4, 12, 3));
}

void SizeTypingTest::escapeWhileTypingTakesNothing()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        typeOn(fixture, QStringLiteral("100x"));
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    // The next capture shows the frame's own size again.
    QString readout;
    QVERIFY(fixture.capture([&] {
        readout = p.overlay.lblSize.caption();
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(readout, QStringLiteral(" 38 x 38 "));
}

QTEST_MAIN(SizeTypingTest)
#include "size_typing_test.moc"
