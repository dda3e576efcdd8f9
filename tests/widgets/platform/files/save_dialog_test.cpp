#include "forms/Language.h"
#include "platform/files/FilterText.h"
#include "platform/files/SaveDialog.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>

using namespace platform;

namespace {

const QString programFilter = QStringLiteral(
    "位图格式 (*.BMP)|*.BMP|TIF格式 (*.TIF)|*.TIF|PCX格式 (*.PCX)|*.PCX|WIF格式 (*.WIF)|*.WIF");

template <typename Widget> Widget *visibleTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<Widget *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Runs `act` on the modal widget of type Widget once it is showing: from a zero-delay timer,
// so inside the modal loop that showSaveDialog (or the dialog itself) has entered. Should the
// widget never show, every modal widget is closed so that the test fails instead of hanging.
template <typename Widget> void whenShown(std::function<void(Widget *)> act, int attemptsLeft = 500)
{
    QTimer::singleShot(attemptsLeft == 500 ? 0 : 10, [act, attemptsLeft] {
        if (Widget *widget = visibleTopLevel<Widget>()) {
            act(widget);
            return;
        }
        if (attemptsLeft > 0) {
            whenShown<Widget>(act, attemptsLeft - 1);
            return;
        }
        qWarning("the expected dialog never showed");
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

struct DialogSetUp
{
    bool seen = false;
    QString title;
    QStringList types;
    QString fileName;
    QString defaultSuffix;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    bool widgetDialog = false;
    bool confirmsOverwrite = false;
    QString folder;
};

DialogSetUp inspect(QFileDialog *dialog)
{
    DialogSetUp setUp;
    setUp.seen = true;
    setUp.title = dialog->windowTitle();
    setUp.types = comboItems(dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")));
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        setUp.fileName = name->text();
    setUp.defaultSuffix = dialog->defaultSuffix();
    setUp.acceptMode = dialog->acceptMode();
    setUp.fileMode = dialog->fileMode();
    setUp.widgetDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    setUp.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    setUp.folder = dialog->directory().absolutePath();
    return setUp;
}

void typeNameAndPressReturn(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class SaveDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // The first real dialog of the run must come first: it is the one that starts in the
    // user's pictures folder.
    void showsTheRequestAndCancels();
    void acceptsATypedPathAndRemembersItsFolder();
    void asksBeforeReplacingAndDefaultsToNo();
    void showsTheRequestedName();
    void scriptedHandlerAnswers_data();
    void scriptedHandlerAnswers();
    void storesNothingInTheConfigurationFolder();
    void listIsInTheProgramsLanguage();

private:
    // The home folder of the test, with the pictures folder that Qt takes where the desktop's
    // user-dirs.dirs names none.
    QTemporaryDir m_home;
};

void SaveDialogTest::initTestCase()
{
    // Whatever an earlier run left in the test's configuration folder goes.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty())
        QDir(config).removeRecursively();
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Pictures")));
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void SaveDialogTest::showsTheRequestAndCancels()
{
    DialogSetUp setUp;
    whenShown<QFileDialog>([&setUp](QFileDialog *dialog) {
        setUp = inspect(dialog);
        dialog->reject();
    });
    const SaveDialogAnswer answer = showSaveDialog({ QStringLiteral("另存为"), programFilter, {} });

    QCOMPARE(answer.outcome, SaveDialogAnswer::Outcome::Cancelled);
    QVERIFY(answer.fileName.isEmpty());
    QVERIFY(setUp.seen);
    QCOMPARE(setUp.title, QStringLiteral("另存为"));
    QCOMPARE(setUp.types, filterDescriptions(programFilter));
    QCOMPARE(setUp.types.constFirst(), QStringLiteral("位图格式 (*.BMP)"));
    QCOMPARE(setUp.fileName, QString());
    QCOMPARE(setUp.defaultSuffix, QString());
    QCOMPARE(setUp.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(setUp.fileMode, QFileDialog::AnyFile);
    QVERIFY(setUp.widgetDialog);
    QVERIFY(setUp.confirmsOverwrite);
    // Not the working folder, which for a program started from a menu is no folder the user
    // chose.
    QCOMPARE(setUp.folder, QDir(m_home.filePath(QStringLiteral("Pictures"))).absolutePath());
}

void SaveDialogTest::acceptsATypedPathAndRemembersItsFolder()
{
    QTemporaryDir folder;
    // A name of another format's extension stays as typed: nothing is appended or changed.
    const QString path = folder.filePath(QStringLiteral("屏幕 截图.TIF"));
    whenShown<QFileDialog>([&path](QFileDialog *dialog) { typeNameAndPressReturn(dialog, path); });
    const SaveDialogAnswer answer = showSaveDialog({ QStringLiteral("另存为"), programFilter, {} });
    QCOMPARE(answer.outcome, SaveDialogAnswer::Outcome::Accepted);
    QCOMPARE(answer.fileName, path);
    QVERIFY(!QFile::exists(path));

    // The next dialog starts where the last one saved, with an empty name again.
    DialogSetUp next;
    whenShown<QFileDialog>([&next](QFileDialog *dialog) {
        next = inspect(dialog);
        dialog->reject();
    });
    QCOMPARE(showSaveDialog({ QStringLiteral("另存为"), programFilter, {} }).outcome,
        SaveDialogAnswer::Outcome::Cancelled);
    QVERIFY(next.seen);
    QCOMPARE(next.folder, QDir(folder.path()).absolutePath());
    QCOMPARE(next.fileName, QString());
}

void SaveDialogTest::asksBeforeReplacingAndDefaultsToNo()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("existing.BMP"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older picture");
    }

    bool asked = false;
    bool defaultIsNo = false;
    bool dialogStayed = false;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        // The question is modal too: it is answered from inside its own loop, with Return,
        // which takes the default button.
        whenShown<QMessageBox>([&](QMessageBox *question) {
            asked = true;
            defaultIsNo = question->defaultButton() == question->button(QMessageBox::No)
                && question->defaultButton() != nullptr;
            QTest::keyClick(question, Qt::Key_Return);
            QTimer::singleShot(0, [&dialogStayed, dialog] {
                dialogStayed = dialog->isVisible();
                dialog->reject();
            });
        });
        typeNameAndPressReturn(dialog, path);
    });
    const SaveDialogAnswer answer = showSaveDialog({ QStringLiteral("另存为"), programFilter, {} });

    QVERIFY(asked);
    QVERIFY(defaultIsNo);
    QVERIFY(dialogStayed);
    QCOMPARE(answer.outcome, SaveDialogAnswer::Outcome::Cancelled);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArrayLiteral("an older picture"));
}

void SaveDialogTest::showsTheRequestedName()
{
    DialogSetUp setUp;
    whenShown<QFileDialog>([&setUp](QFileDialog *dialog) {
        setUp = inspect(dialog);
        dialog->reject();
    });
    showSaveDialog({ QStringLiteral("保存"), programFilter, QStringLiteral("截图.BMP") });
    QVERIFY(setUp.seen);
    QCOMPARE(setUp.title, QStringLiteral("保存"));
    QCOMPARE(setUp.fileName, QStringLiteral("截图.BMP"));
}

void SaveDialogTest::scriptedHandlerAnswers_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("errorText");

    QTest::newRow("accepted") << int(SaveDialogAnswer::Outcome::Accepted)
                              << QStringLiteral("/tmp/屏幕 截图.TIF") << QString();
    QTest::newRow("cancelled") << int(SaveDialogAnswer::Outcome::Cancelled) << QString()
                               << QString();
    QTest::newRow("failed") << int(SaveDialogAnswer::Outcome::Failed) << QString()
                            << QStringLiteral("no display");
}

void SaveDialogTest::scriptedHandlerAnswers()
{
    QFETCH(int, outcome);
    QFETCH(QString, fileName);
    QFETCH(QString, errorText);

    SaveDialogRequest seen;
    setSaveDialogHandler([&](const SaveDialogRequest &request) {
        seen = request;
        return SaveDialogAnswer { SaveDialogAnswer::Outcome(outcome), fileName, errorText };
    });
    const SaveDialogAnswer answer
        = showSaveDialog({ QStringLiteral("另存为"), programFilter, QStringLiteral("a.BMP") });
    setSaveDialogHandler({});

    QCOMPARE(int(answer.outcome), outcome);
    QCOMPARE(answer.fileName, fileName);
    QCOMPARE(answer.errorText, errorText);
    QCOMPARE(seen.title, QStringLiteral("另存为"));
    QCOMPARE(seen.filter, programFilter);
    QCOMPARE(seen.fileName, QStringLiteral("a.BMP"));
    // With the handler gone, the real dialog is back.
    QVERIFY(!visibleTopLevel<QFileDialog>());
}

void SaveDialogTest::storesNothingInTheConfigurationFolder()
{
    // The test's own configuration folder (set by ctest), emptied at the start and checked
    // after the dialogs of this test and of every test before it.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(!config.isEmpty());
    QTemporaryDir folder;
    for (int round = 0; round < 2; ++round) {
        const QString path = folder.filePath(QStringLiteral("picture%1.bmp").arg(round));
        whenShown<QFileDialog>(
            [&path](QFileDialog *dialog) { typeNameAndPressReturn(dialog, path); });
        QCOMPARE(showSaveDialog({ QStringLiteral("另存为"), programFilter, {} }).outcome,
            SaveDialogAnswer::Outcome::Accepted);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList stored = QDir(config).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(stored.isEmpty(), qPrintable(stored.join(QLatin1Char(' '))));
}

// The interface is Chinese whatever the locale: with the program's language set up as at its
// start, the list names a folder's kind and writes the dates in Chinese, also where the
// environment's locale is not Chinese (ctest runs this once more under C.UTF-8).
void SaveDialogTest::listIsInTheProgramsLanguage()
{
    QVERIFY2(forms::Language::useChinese(), "Qt's Chinese translations are not installed");
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("截图")));
    const QDateTime modified = QFileInfo(folder.filePath(QStringLiteral("截图"))).lastModified();
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);

    QString type;
    QString date;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(folder.path());
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view) {
            QAbstractItemModel *list = view->model();
            const auto row = [&] {
                return list->match(
                    list->index(0, 0, view->rootIndex()), Qt::DisplayRole, QStringLiteral("截图"));
            };
            // The file system model lists the folder in the background.
            if (QTest::qWaitFor([&] { return !row().isEmpty(); }, 5000)) {
                const QModelIndex name = row().constFirst();
                type = name.siblingAtColumn(2).data().toString();
                date = name.siblingAtColumn(3).data().toString();
            }
        }
        dialog->reject();
    });
    showSaveDialog({ QStringLiteral("另存为"), programFilter, {} });

    QCOMPARE(type, QStringLiteral("文件夹"));
    QCOMPARE(date, chinese.toString(modified, QLocale::ShortFormat));
}

QTEST_MAIN(SaveDialogTest)
#include "save_dialog_test.moc"
