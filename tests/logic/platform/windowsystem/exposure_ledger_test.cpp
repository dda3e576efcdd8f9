#include "platform/windowsystem/ExposureLedger.h"

#include <QtTest>

using platform::ExposureLedger;

// Each row is what the program sees of one window, in order: "map" and "unmap" as the server
// reports them, "paint N" when Qt is about to paint and put the window after a request numbered
// N (as the program does it: only while the put of a mapping is still to come), and
// "keep N" / "drop N" for an Expose generated after request N, with the verdict it must get.
class ExposureLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void decidesEachExpose_data();
    void decidesEachExpose();
};

void ExposureLedgerTest::decidesEachExpose_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("nothing known yet: every expose is kept") << QStringList { "keep 5", "keep 6" };
    QTest::newRow("the mapping's own expose, read before Qt paints for the mapping")
        << QStringList { "map", "drop 10", "paint 11" };
    QTest::newRow("the mapping's own expose, read after the put was asked for")
        << QStringList { "map", "paint 11", "drop 10" };
    QTest::newRow("a loss after the put had been handled is kept")
        << QStringList { "map", "paint 11", "drop 10", "keep 11", "keep 40" };
    QTest::newRow("after an unmap every expose is kept")
        << QStringList { "map", "paint 11", "unmap", "keep 5", "keep 12" };
    QTest::newRow("a second mapping is judged by its own put") << QStringList { "map", "paint 11",
        "unmap", "map", "drop 30", "paint 31", "drop 30", "keep 31" };
    QTest::newRow("only the put of a mapping counts, not a later paint")
        << QStringList { "map", "paint 11", "paint 50", "keep 20" };
    QTest::newRow("sequence numbers that wrap around") << QStringList { "map", "paint 4294967290",
        "drop 4294967289", "keep 4294967290", "keep 3" };
}

void ExposureLedgerTest::decidesEachExpose()
{
    QFETCH(QStringList, steps);
    ExposureLedger ledger;
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        const std::uint32_t number = words.size() > 1 ? words[1].toUInt() : 0;
        if (words[0] == "map") {
            ledger.mapped();
        } else if (words[0] == "unmap") {
            ledger.unmapped();
        } else if (words[0] == "paint") {
            if (ledger.wholePutPending())
                ledger.wholePutFollows(number);
        } else {
            QVERIFY2(words[0] == "keep" || words[0] == "drop", qPrintable(step));
            QVERIFY2(ledger.exposeNeeded(number) == (words[0] == "keep"), qPrintable(step));
        }
    }
}

QTEST_APPLESS_MAIN(ExposureLedgerTest)
#include "exposure_ledger_test.moc"
