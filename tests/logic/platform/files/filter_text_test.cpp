/*
 * Checks the conversion of a filter string, in which descriptions and patterns alternate between
 * "|" signs, into Qt name filters and into bare descriptions. Each row gives one input and both
 * expected lists, which run in parallel: entry n of one belongs to entry n of the other.
 */
#include "platform/files/FilterText.h"

#include <QtTest>

using namespace platform;

class FilterTextTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsFilters_data();
    void convertsFilters();
};

void FilterTextTest::convertsFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QStringList>("descriptions");

    // The pattern is appended even where the description already shows it, so it appears twice in
    // the name filter.
    QTest::newRow("the program's four formats")
        << QStringLiteral("位图格式 (*.BMP)|*.BMP|TIF格式 (*.TIF)|*.TIF|PCX格式 (*.PCX)|*.PCX|"
                          "WIF格式 (*.WIF)|*.WIF")
        << QStringList { QStringLiteral("位图格式 (*.BMP) (*.BMP)"),
               QStringLiteral("TIF格式 (*.TIF) (*.TIF)"), QStringLiteral("PCX格式 (*.PCX) (*.PCX)"),
               QStringLiteral("WIF格式 (*.WIF) (*.WIF)") }
        << QStringList { QStringLiteral("位图格式 (*.BMP)"), QStringLiteral("TIF格式 (*.TIF)"),
               QStringLiteral("PCX格式 (*.PCX)"), QStringLiteral("WIF格式 (*.WIF)") };
    QTest::newRow("one entry") << QStringLiteral("Bitmaps|*.bmp")
                               << QStringList { QStringLiteral("Bitmaps (*.bmp)") }
                               << QStringList { QStringLiteral("Bitmaps") };
    // No text gives no entries at all, rather than one blank entry.
    QTest::newRow("empty") << QString() << QStringList() << QStringList();
    // A last description with no pattern after it is kept and matches every file through "*".
    QTest::newRow("trailing description")
        << QStringLiteral("Bitmaps|*.bmp|All files")
        << QStringList { QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*)") }
        << QStringList { QStringLiteral("Bitmaps"), QStringLiteral("All files") };
    QTest::newRow("empty pattern")
        << QStringLiteral("Anything|") << QStringList { QStringLiteral("Anything (*)") }
        << QStringList { QStringLiteral("Anything") };
    // Qt separates the patterns inside the parentheses with spaces, so the semicolon has to be
    // replaced.
    QTest::newRow("several patterns") << QStringLiteral("Pictures|*.bmp;*.dib")
                                      << QStringList { QStringLiteral("Pictures (*.bmp *.dib)") }
                                      << QStringList { QStringLiteral("Pictures") };
    // The pattern stands in for an empty description in both lists.
    QTest::newRow("no description")
        << QStringLiteral("|*.bmp") << QStringList { QStringLiteral("*.bmp (*.bmp)") }
        << QStringList { QStringLiteral("*.bmp") };
}

void FilterTextTest::convertsFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QFETCH(QStringList, descriptions);

    QCOMPARE(filterText(filter), nameFilters);
    QCOMPARE(filterDescriptions(filter), descriptions);
}

QTEST_GUILESS_MAIN(FilterTextTest)
#include "filter_text_test.moc"
