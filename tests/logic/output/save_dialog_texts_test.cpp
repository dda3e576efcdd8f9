/*
 * Checks the wording of the save dialog's title and filter, character by character, and how the
 * filter string is split into file types. The string comes from the Save command, and the platform
 * helpers turn it into two lists, one of descriptions and one of Qt name filters. Both lists keep
 * the order of the string, so one index means the same type in each.
 */
#include "output/SaveCommand.h"
#include "platform/files/FilterText.h"

#include <QTest>

// The texts the Save command hands the save dialog, and what the dialog makes of the filter.
class SaveDialogTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void titleAndFilterAreExact();
    void filterGivesFiveTypes_data();
    void filterGivesFiveTypes();
};

void SaveDialogTextsTest::titleAndFilterAreExact()
{
    QCOMPARE(SaveCommand::dialogTitle(), QStringLiteral("请输入要保存的文件名"));
    // Descriptions and patterns alternate between the bars, so ten pieces make five types.
    QCOMPARE(SaveCommand::dialogFilter(),
        QStringLiteral("位图格式 (*.BMP)|*.BMP|TIF格式 (*.TIF)|*.TIF|PCX格式 (*.PCX)|*.PCX|WIF格式 "
                       "(*.WIF)|*.WIF|PNG格式 (*.PNG)|*.PNG"));
    QCOMPARE(platform::filterText(SaveCommand::dialogFilter()).size(), 5);
}

void SaveDialogTextsTest::filterGivesFiveTypes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("qtFilter");

    // Qt takes the pattern from the last parentheses; the type list shows the description.
    QTest::newRow("bitmap") << 0 << QStringLiteral("位图格式 (*.BMP)")
                            << QStringLiteral("位图格式 (*.BMP) (*.BMP)");
    QTest::newRow("TIF") << 1 << QStringLiteral("TIF格式 (*.TIF)")
                         << QStringLiteral("TIF格式 (*.TIF) (*.TIF)");
    QTest::newRow("PCX") << 2 << QStringLiteral("PCX格式 (*.PCX)")
                         << QStringLiteral("PCX格式 (*.PCX) (*.PCX)");
    QTest::newRow("WIF") << 3 << QStringLiteral("WIF格式 (*.WIF)")
                         << QStringLiteral("WIF格式 (*.WIF) (*.WIF)");
    // New types belong at the end: inserting one earlier would shift the indexes of those after
    // it.
    QTest::newRow("PNG, after the four")
        << 4 << QStringLiteral("PNG格式 (*.PNG)") << QStringLiteral("PNG格式 (*.PNG) (*.PNG)");
}

void SaveDialogTextsTest::filterGivesFiveTypes()
{
    QFETCH(int, index);
    QFETCH(QString, description);
    QFETCH(QString, qtFilter);

    // value() gives an empty string for an index past the end, so a list that is too short shows
    // up as a failed comparison.
    QCOMPARE(platform::filterDescriptions(SaveCommand::dialogFilter()).value(index), description);
    QCOMPARE(platform::filterText(SaveCommand::dialogFilter()).value(index), qtFilter);
}

QTEST_APPLESS_MAIN(SaveDialogTextsTest)
#include "save_dialog_texts_test.moc"
