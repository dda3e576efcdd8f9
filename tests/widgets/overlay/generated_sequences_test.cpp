#include "ProgramFixture.h"
#include "SequenceRunner.h"
#include "platform/windowsystem/WindowPlaces.h"

#include <QTest>

#include <optional>

using Keys = SequenceRunner::Keys;
using WindowList = std::optional<QList<QRect>>;

Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(WindowList)

// Thousands of generated sequences of presses, motions, releases and keys on the overlay, with a
// fixed seed; after each one the frame, the handles, the readout and the region ENTER takes
// must agree; with the marking aids' keys among them too. A longer run with any seed is the
// benchmark overlay_sequences_bench.
class GeneratedSequencesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { platform::WindowPlaces::uninstall(); }
    void everythingShownAgrees_data();
    void everythingShownAgrees();
};

void GeneratedSequencesTest::everythingShownAgrees_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("captures");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<WindowList>("windows");
    // Windows on the 240 x 180 desktop, topmost first, two of them reaching beyond its edges.
    const WindowList windows = QList<QRect> { QRect(60, 40, 90, 70), QRect(20, 20, 150, 120),
        QRect(180, 120, 100, 100), QRect(-30, -20, 80, 60) };
    QTest::newRow("seed 1") << quint32(1) << 60 << Keys::Overlay << windows;
    QTest::newRow("seed 20261218") << quint32(20261218) << 60 << Keys::Overlay << windows;
    // The aids' keys that do nothing while the aids are off leave the overlay as it was.
    QTest::newRow("seed 3, the aids' idle keys") << quint32(3) << 40 << Keys::IdleAids << windows;
    QTest::newRow("seed 25, with the aids") << quint32(25) << 60 << Keys::Aids << windows;
    QTest::newRow("seed 26, with the aids, no window places")
        << quint32(26) << 40 << Keys::Aids << WindowList();
}

void GeneratedSequencesTest::everythingShownAgrees()
{
    QFETCH(quint32, seed);
    QFETCH(int, captures);
    QFETCH(Keys, keys);
    QFETCH(WindowList, windows);
    platform::WindowPlaces::install(windows);
    // A small desktop puts the edges, the handles and the readout close together.
    ProgramFixture fixture(QSize(240, 180));
    fixture.start();
    SequenceRunner runner(fixture, seed, keys);
    const bool agreed = runner.run(captures, 25);
    // QtTest shortens long messages; the steps that led to a failure are printed whole.
    if (!agreed)
        qInfo().noquote() << runner.failure();
    QVERIFY2(agreed, qPrintable(runner.failure().section(QLatin1Char('\n'), 0, 0)));
    QVERIFY(runner.sequences() >= captures * 25);
}

QTEST_MAIN(GeneratedSequencesTest)
#include "generated_sequences_test.moc"
