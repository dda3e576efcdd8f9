/*
 * Checks two number helpers: one rounds a double to an int, the other writes a whole number as
 * text with a place for the sign. Both tests are driven by tables, one row per case.
 */
#include "forms/WholeNumbers.h"

#include <QTest>

#include <limits>

class UnitsTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeRoundsHalvesToEven_data();
    void wholeRoundsHalvesToEven();
    void numberTextPutsTheSignInFront_data();
    void numberTextPutsTheSignInFront();
};

void UnitsTest::wholeRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("half to even zero") << 0.5 << 0;
    QTest::newRow("one and a half up") << 1.5 << 2;
    QTest::newRow("two and a half down") << 2.5 << 2;
    // Together with 2.5 this shows the rule: 2.5 goes down to 2 and 3.5 up to 4, each to its even
    // neighbour.
    QTest::newRow("three and a half up") << 3.5 << 4;
    QTest::newRow("negative half") << -0.5 << 0;
    QTest::newRow("negative one and a half") << -1.5 << -2;
    QTest::newRow("negative two and a half") << -2.5 << -2;
    QTest::newRow("just below half") << 2.4999 << 2;
    QTest::newRow("just above half") << 2.5001 << 3;
    // 70 / 15 is about 4.67, no half, so it goes to the nearest number, 5.
    QTest::newRow("design pixel 70 twips") << 70.0 / 15 << 5;
    // Converting a double that int cannot hold is undefined in C++, so the value has to be limited
    // before the conversion.
    QTest::newRow("beyond 32 bits is held") << 1e12 << std::numeric_limits<int>::max();
    QTest::newRow("below 32 bits is held") << -1e12 << std::numeric_limits<int>::min();
}

void UnitsTest::wholeRoundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(forms::whole(value), expected);
}

void UnitsTest::numberTextPutsTheSignInFront_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    // Zero and positive numbers carry a space where a negative one has its minus.
    QTest::newRow("zero") << qint64(0) << " 0";
    QTest::newRow("one") << qint64(1) << " 1";
    QTest::newRow("selection") << qint64(640) << " 640";
    QTest::newRow("negative") << qint64(-5) << "-5";
    QTest::newRow("large negative") << qint64(-2147483648LL) << "-2147483648";
}

void UnitsTest::numberTextPutsTheSignInFront()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(forms::numberText(value), expected);
}

QTEST_APPLESS_MAIN(UnitsTest)
#include "units_test.moc"
