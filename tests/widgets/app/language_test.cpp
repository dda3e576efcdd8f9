/*
 * Checks that Qt's stock strings come out in Chinese after start-up. initTestCase builds and drops
 * a ProgramFixture, and the later tests look texts up with no fixture alive, so they rely on what
 * that construction left installed in the process. The data rows feed pairs of context and source
 * to one translate call, and hasChinese judges the result. The last test asks the C library for an
 * error text instead.
 */
#include "ProgramFixture.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cerrno>
#include <clocale>
#include <cstring>

namespace {

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        // The range is the block of CJK Unified Ideographs. One such character is enough, so mixed
        // text passes, while English or empty text does not.
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    }
    return false;
}

} // namespace

// Once the program has started, the toolkit's stock texts are Chinese like the program's own,
// and the system's error texts follow the user's locale.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stockTextsAreChinese_data();
    void stockTextsAreChinese();
    void systemTextsFollowTheLocale();
};

void LanguageTest::initTestCase()
{
    ProgramFixture fixture;
    QVERIFY(fixture.program->languageReady);
}

void LanguageTest::stockTextsAreChinese_data()
{
    // The source has to match Qt's own string to the letter, ampersand and colon included:
    // translate returns an unknown one unchanged, which then fails the check.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    // The save dialog's labels and buttons, its replace question, the message box's button.
    QTest::newRow("Save") << QStringLiteral("QFileDialog") << QStringLiteral("&Save");
    QTest::newRow("File name") << QStringLiteral("QFileDialog") << QStringLiteral("File &name:");
    QTest::newRow("Files of type")
        << QStringLiteral("QFileDialog") << QStringLiteral("Files of type:");
    QTest::newRow("Look in") << QStringLiteral("QFileDialog") << QStringLiteral("Look in:");
    QTest::newRow("replace question") << QStringLiteral(
        "QFileDialog") << QStringLiteral("%1 already exists.\nDo you want to replace it?");
    QTest::newRow("Cancel") << QStringLiteral("QPlatformTheme") << QStringLiteral("Cancel");
    QTest::newRow("OK") << QStringLiteral("QPlatformTheme") << QStringLiteral("OK");
    QTest::newRow("Yes") << QStringLiteral("QPlatformTheme") << QStringLiteral("&Yes");
    QTest::newRow("No") << QStringLiteral("QPlatformTheme") << QStringLiteral("&No");
}

void LanguageTest::stockTextsAreChinese()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    const QString shown
        = QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData());
    QVERIFY2(hasChinese(shown), qPrintable(shown));
}

void LanguageTest::systemTextsFollowTheLocale()
{
    // A null second argument only queries the locale in force and leaves it unchanged.
    const char *messages = std::setlocale(LC_MESSAGES, nullptr);
    QVERIFY(messages);
    const QString locale = QString::fromLatin1(messages);
    const QString text = QString::fromLocal8Bit(std::strerror(ENOENT));
    if (!locale.startsWith(QLatin1String("zh_CN")))
        QSKIP(qPrintable(QStringLiteral("the tests run in the locale %1, not zh_CN").arg(locale)));
    QVERIFY2(hasChinese(text), qPrintable(text));
}

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
