#include "platform/files/SaveDialog.h"

#include <QtTest>

using namespace platform;

// Without a QApplication no dialog can be shown; the program must hear so instead of crashing.
class SaveDialogWithoutApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void failsWithAText();
};

void SaveDialogWithoutApplicationTest::failsWithAText()
{
    const SaveDialogAnswer answer = showSaveDialog(
        { QStringLiteral("另存为"), QStringLiteral("位图格式 (*.BMP)|*.BMP"), {} });
    QCOMPARE(answer.outcome, SaveDialogAnswer::Outcome::Failed);
    QVERIFY(!answer.errorText.isEmpty());
    QVERIFY(answer.fileName.isEmpty());
}

QTEST_GUILESS_MAIN(SaveDialogWithoutApplicationTest)
#include "save_dialog_without_application_test.moc"
