/*
 * Checks how a key press moves the corners of a selection, given the key code, the shift state and
 * the handle it acts on. One test builds its expected corners from two small tables and runs
 * through every combination of them; another repeats a few cases with the results written out, so
 * a mistake in the tables cannot hide. The remaining tests cover keys that must change nothing and
 * corners that pass each other. Each test works on its own copy of the corners, since apply()
 * changes them in place.
 */
#include "overlay/KeyMove.h"

#include <QTest>

using overlay::KeyMove;

// Needed before Snap can be the type of a test column or be fetched from one.
Q_DECLARE_METATYPE(Snap)

namespace {

// The keys' directions as they sit on a numeric keypad: Home, Page Up, Page Down and End move
// diagonally; Select, Print, Execute and Print Screen not at all.
struct KeyRow
{
    int code;
    const char *name;
    int dx;
    int dy;
};

// The codes run from 33 to 44 without a gap. The last four count as move keys although they move
// nothing, so isMoveKey() must be true for them too.
constexpr KeyRow keys[] = {
    { 33, "PageUp", +1, -1 },
    { 34, "PageDown", +1, +1 },
    { 35, "End", -1, +1 },
    { 36, "Home", -1, -1 },
    { 37, "Left", -1, 0 },
    { 38, "Up", 0, -1 },
    { 39, "Right", +1, 0 },
    { 40, "Down", 0, +1 },
    { 41, "Select", 0, 0 },
    { 42, "Print", 0, 0 },
    { 43, "Execute", 0, 0 },
    { 44, "PrintScreen", 0, 0 },
};

// Which fields a handle moves by itself (x, y) and, with Ctrl or Alt, the opposite ones.
struct NodeRow
{
    // Pointers to members let one loop write to whichever field the row names, as in
    // expected.*row.x.
    int32_t Snap::*x;
    int32_t Snap::*y;
    int32_t Snap::*oppositeX;
    int32_t Snap::*oppositeY;
};

// The index is the handle number: 0 holds x1 and y1, 1 holds x2 and y1, 2 holds x2 and y2, 3 holds
// x1 and y2.
constexpr NodeRow nodes[] = {
    { &Snap::SelX1, &Snap::SelY1, &Snap::SelX2, &Snap::SelY2 },
    { &Snap::SelX2, &Snap::SelY1, &Snap::SelX1, &Snap::SelY2 },
    { &Snap::SelX2, &Snap::SelY2, &Snap::SelX1, &Snap::SelY1 },
    { &Snap::SelX1, &Snap::SelY2, &Snap::SelX2, &Snap::SelY1 },
};

const Snap start { 100, 200, 300, 400 };

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data.
class KeyMoveTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyShiftStateAndHandle_data();
    void everyKeyShiftStateAndHandle();
    void namedCases_data();
    void namedCases();
    void otherKeysAreNoMoveKeys_data();
    void otherKeysAreNoMoveKeys();
    void cornersCrossAndStayCrossed();
};

// Gives 12 keys x 8 shift states x 5 handles = 480 rows.
void KeyMoveTest::everyKeyShiftStateAndHandle_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("node");
    QTest::addColumn<Snap>("expected");
    for (const KeyRow &key : keys) {
        for (int shift = 0; shift <= 7; ++shift) {
            // Shift alone or with Ctrl gives ten pixels; Ctrl or Alt moves the whole frame.
            const int step = (shift == 1 || shift == 3) ? 10 : 1;
            // Shift is 1, Ctrl 2 and Alt 4, so every state from 2 up has Ctrl or Alt in it. State
            // 5, Shift with Alt, moves the whole frame but by one pixel only.
            const bool wholeFrame = shift >= 2;
            for (int node = 0; node <= 4; ++node) {
                Snap expected = start;
                // Handle 4 does not exist; its rows expect the corners unchanged.
                if (node < 4) {
                    const NodeRow &row = nodes[node];
                    expected.*row.x += key.dx * step;
                    expected.*row.y += key.dy * step;
                    if (wholeFrame) {
                        expected.*row.oppositeX += key.dx * step;
                        expected.*row.oppositeY += key.dy * step;
                    }
                }
                QTest::addRow("%s shift %d node %d", key.name, shift, node)
                    << key.code << shift << node << expected;
            }
        }
    }
}

void KeyMoveTest::everyKeyShiftStateAndHandle()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(int, node);
    QVERIFY(KeyMove::isMoveKey(key));
    Snap corners = start;
    KeyMove::apply(key, shift, node, corners);
    QTEST(corners, "expected");
}

void KeyMoveTest::namedCases_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("node");
    QTest::addColumn<Snap>("expected");
    QTest::newRow("node 0 right: frame loses a column on the left")
        << 39 << 0 << 0 << Snap { 101, 200, 300, 400 };
    QTest::newRow("node 0 shift right") << 39 << 1 << 0 << Snap { 110, 200, 300, 400 };
    QTest::newRow("node 2 ctrl down: frame moves down, same size")
        << 40 << 2 << 2 << Snap { 100, 201, 300, 401 };
    QTest::newRow("node 1 ctrl shift page up: ten right and ten up")
        << 33 << 3 << 1 << Snap { 110, 190, 310, 390 };
    QTest::newRow("shift alt left: step one, whole frame")
        << 37 << 5 << 3 << Snap { 99, 200, 299, 400 };
    QTest::newRow("print screen moves nothing") << 44 << 1 << 0 << start;
}

void KeyMoveTest::namedCases()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(int, node);
    Snap corners = start;
    KeyMove::apply(key, shift, node, corners);
    QTEST(corners, "expected");
}

void KeyMoveTest::otherKeysAreNoMoveKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("below the range") << 32;
    QTest::newRow("above the range") << 45;
    QTest::newRow("F1") << 112;
    QTest::newRow("return") << 13;
}

void KeyMoveTest::otherKeysAreNoMoveKeys()
{
    QFETCH(int, key);
    QVERIFY(!KeyMove::isMoveKey(key));
    Snap corners = start;
    // Called in spite of isMoveKey() being false: apply() itself must leave the corners alone for
    // such a key.
    KeyMove::apply(key, 0, 0, corners);
    QCOMPARE(corners, start);
}

void KeyMoveTest::cornersCrossAndStayCrossed()
{
    // Eight steps to the right take x1 from 10 to 18, past x2 at 15, and no field is swapped.
    Snap corners { 10, 10, 15, 20 };
    for (int press = 0; press < 8; ++press)
        KeyMove::apply(39, 0, 0, corners);
    QCOMPARE(corners, (Snap { 18, 10, 15, 20 }));
    // Nothing holds a corner on its side, nor on the screen.
    for (int press = 0; press < 100; ++press)
        KeyMove::apply(37, 1, 0, corners);
    // 100 presses of ten pixels each, starting from 18, end at -982.
    QCOMPARE(corners.SelX1, 18 - 1000);
}

QTEST_APPLESS_MAIN(KeyMoveTest)
#include "key_move_test.moc"
