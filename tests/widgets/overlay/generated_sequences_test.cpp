#include "ProgramFixture.h"
#include "SequenceRunner.h"

#include <QTest>

// Thousands of generated sequences of presses, motions, releases and keys on the overlay, with a
// fixed seed; after each one the frame, the handles, the readout and the region ENTER takes
// must agree. A longer run with any seed is the benchmark overlay_sequences_bench.
class GeneratedSequencesTest : public QObject
{
    Q_OBJECT

private slots:
    void everythingShownAgrees_data();
    void everythingShownAgrees();
};

void GeneratedSequencesTest::everythingShownAgrees_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("captures");
    QTest::newRow("seed 1") << quint32(1) << 60;
    QTest::newRow("seed 20261218") << quint32(20261218) << 60;
}

void GeneratedSequencesTest::everythingShownAgrees()
{
    QFETCH(quint32, seed);
    QFETCH(int, captures);
    // A small desktop puts the edges, the handles and the readout close together.
    ProgramFixture fixture(QSize(240, 180));
    fixture.start();
    SequenceRunner runner(fixture, seed);
    const bool agreed = runner.run(captures, 25);
    // QtTest shortens long messages; the steps that led to a failure are printed whole.
    if (!agreed)
        qInfo().noquote() << runner.failure();
    QVERIFY2(agreed, qPrintable(runner.failure().section(QLatin1Char('\n'), 0, 0)));
    QVERIFY(runner.sequences() >= captures * 25);
}

QTEST_MAIN(GeneratedSequencesTest)
#include "generated_sequences_test.moc"
