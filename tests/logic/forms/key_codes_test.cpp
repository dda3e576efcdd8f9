/*
 * Checks how a Qt key press is turned into plain numbers: the key into a virtual key code, the
 * modifiers into a bit mask, and the key together with its text into a character code. Each slot
 * ending in _data fills a table, and Qt Test runs its partner once for every row, fetching the
 * columns by name. A column's type must therefore match the type its partner fetches. The
 * functions get plain values, so no application object is needed.
 */
#include "forms/KeyCodes.h"

#include <QTest>

class KeyCodesTest : public QObject
{
    Q_OBJECT

private slots:
    void qtKeysMapOntoVirtualKeys_data();
    void qtKeysMapOntoVirtualKeys();
    void modifiersMapOntoShiftState_data();
    void modifiersMapOntoShiftState();
    void typedCharacters_data();
    void typedCharacters();
};

void KeyCodesTest::qtKeysMapOntoVirtualKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("expected");
    // Codes 33 to 40 do not follow the order of Qt's own values, where Home comes first and the
    // page keys last, so one fixed offset cannot map this group.
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 33;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 34;
    QTest::newRow("end") << int(Qt::Key_End) << 35;
    QTest::newRow("home") << int(Qt::Key_Home) << 36;
    QTest::newRow("left") << int(Qt::Key_Left) << 37;
    QTest::newRow("up") << int(Qt::Key_Up) << 38;
    QTest::newRow("right") << int(Qt::Key_Right) << 39;
    QTest::newRow("down") << int(Qt::Key_Down) << 40;
    QTest::newRow("select") << int(Qt::Key_Select) << 41;
    // Key_Printer and Key_Print are two different Qt keys: the first gives 42, the second 44.
    QTest::newRow("print") << int(Qt::Key_Printer) << 42;
    QTest::newRow("execute") << int(Qt::Key_Execute) << 43;
    QTest::newRow("print screen") << int(Qt::Key_Print) << 44;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    QTest::newRow("F12") << int(Qt::Key_F12) << 123;
    // Qt tells the main Return key from the keypad's Enter; both must end up as 13.
    QTest::newRow("return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 9;
    // For Key_A and Key_7 the Qt value is already the expected code, 65 and 55.
    QTest::newRow("letter") << int(Qt::Key_A) << 65;
    QTest::newRow("digit") << int(Qt::Key_7) << 55;
    QTest::newRow("no virtual key") << int(Qt::Key_Launch0) << 0;
}

void KeyCodesTest::qtKeysMapOntoVirtualKeys()
{
    QFETCH(int, qtKey);
    QFETCH(int, expected);
    QCOMPARE(forms::virtualKeyCode(qtKey), expected);
}

void KeyCodesTest::modifiersMapOntoShiftState_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << int(Qt::NoModifier) << 0;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << 1;
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << 2;
    // The bits add up: shift 1 and ctrl 2 give 3.
    QTest::newRow("shift ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << 3;
    QTest::newRow("alt") << int(Qt::AltModifier) << 4;
    QTest::newRow("shift alt") << int(Qt::ShiftModifier | Qt::AltModifier) << 5;
    QTest::newRow("ctrl alt") << int(Qt::ControlModifier | Qt::AltModifier) << 6;
    QTest::newRow("all three") << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)
                               << 7;
    QTest::newRow("keypad is no shift key") << int(Qt::KeypadModifier) << 0;
    QTest::newRow("keypad with shift") << int(Qt::KeypadModifier | Qt::ShiftModifier) << 1;
}

void KeyCodesTest::modifiersMapOntoShiftState()
{
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    QCOMPARE(forms::shiftState(Qt::KeyboardModifiers(modifiers)), expected);
}

void KeyCodesTest::typedCharacters_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // The text is empty here, so 13 can only come from the key.
    QTest::newRow("return without text") << int(Qt::Key_Return) << QString() << 13;
    QTest::newRow("enter with text") << int(Qt::Key_Enter) << QStringLiteral("\r") << 13;
    QTest::newRow("escape") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << 27;
    // The text decides here: "a" gives 97, while the key alone would give 65.
    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << 97;
    QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << QString() << 0;
}

void KeyCodesTest::typedCharacters()
{
    QFETCH(int, qtKey);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(forms::characterCode(qtKey, text), expected);
}

QTEST_APPLESS_MAIN(KeyCodesTest)
#include "key_codes_test.moc"
