/*
 * Replays strings of keys through TypedSize and checks the resulting size, the readout text and
 * the refused keys, then checks how a size is applied to a selection on a 1920 x 1024 screen. Qt
 * Test pairs each test slot with the slot of the same name ending in _data, and runs it once for
 * each row added there. Rows share nothing: each builds its own TypedSize or changes its own copy
 * of a Snap.
 */
#include "overlay/TypedSize.h"

#include <QTest>

#include <optional>

using overlay::TypedSize;

using Size = std::optional<QSize>;

// Needed for the type to serve as a test column; the macro specialises a Qt template, so it has to
// stay outside the namespaces.
Q_DECLARE_METATYPE(Size)
Q_DECLARE_METATYPE(Snap)

namespace {

// The characters typed, with "<" for Backspace.
TypedSize typedOut(const QString &keys, QString *refused = nullptr)
{
    TypedSize typed;
    for (const QChar key : keys) {
        // Backspace is taken out before type() is asked, so "<" can never show up among the
        // refused keys.
        if (key == QLatin1Char('<'))
            typed.erase();
        else if (!typed.type(key) && refused)
            *refused += key;
    }
    return typed;
}

} // namespace

class TypedSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void apply_data();
    void apply();
};

void TypedSizeTest::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Size>("size");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<QString>("refused");
    QTest::newRow("width only") << "1280" << Size() << " 1280"
                                << "";
    // The readout gains its closing space only once the height has a digit, and without a height
    // there is no size.
    QTest::newRow("width and x") << "1280x" << Size() << " 1280 x"
                                 << "";
    QTest::newRow("complete") << "1280x800" << Size(QSize(1280, 800)) << " 1280 x 800 "
                              << "";
    QTest::newRow("star") << "640*480" << Size(QSize(640, 480)) << " 640 x 480 "
                          << "";
    QTest::newRow("capital X") << "640X480" << Size(QSize(640, 480)) << " 640 x 480 "
                               << "";
    QTest::newRow("one digit each") << "1x1" << Size(QSize(1, 1)) << " 1 x 1 "
                                    << "";
    QTest::newRow("zero") << "0x0" << Size(QSize(0, 0)) << " 0 x 0 "
                          << "";
    // The readout keeps the digits as typed, while the size holds their values, 80 and 600.
    QTest::newRow("leading zeros") << "0080x0600" << Size(QSize(80, 600)) << " 0080 x 0600 "
                                   << "";
    QTest::newRow("backspace in the height") << "1280x800<<" << Size(QSize(1280, 8)) << " 1280 x 8 "
                                             << "";
    QTest::newRow("backspace over the x") << "1280x<" << Size() << " 1280"
                                          << "";
    // The three erasures take the x, the 0 and the 8, leaving 12; typing 90 then makes the width
    // 1290.
    QTest::newRow("edited width") << "1280x<<<90x5" << Size(QSize(1290, 5)) << " 1290 x 5 "
                                  << "";
    QTest::newRow("everything taken back") << "12x3<<<<" << Size() << " "
                                           << "";
    QTest::newRow("backspace with nothing typed") << "<" << Size() << " "
                                                  << "";
    // The second x has no effect but still counts as accepted, so the refused column stays empty.
    QTest::newRow("second x changes nothing") << "12xx3" << Size(QSize(12, 3)) << " 12 x 3 "
                                              << "";
    // The width stops at five digits: 6 and 7 are dropped, yet not reported as refused.
    QTest::newRow("more digits than a screen needs")
        << "1234567x89" << Size(QSize(12345, 89)) << " 12345 x 89 "
        << "";
    // Here the x is refused, and the digits after it go to the width.
    QTest::newRow("x before any digit starts nothing") << "x12" << Size() << " 12"
                                                       << "x";
    QTest::newRow("other characters are not the size's")
        << "12a-x3 " << Size(QSize(12, 3)) << " 12 x 3 "
        << "a- ";
}

void TypedSizeTest::typing()
{
    QFETCH(QString, keys);
    QString refused;
    const TypedSize typed = typedOut(keys, &refused);
    QTEST(typed.size(), "size");
    QTEST(typed.readoutText(), "readout");
    QTEST(refused, "refused");
}

void TypedSizeTest::apply_data()
{
    QTest::addColumn<Snap>("before");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Snap>("after");
    const Snap frame { 100, 50, 140, 80 };
    // Both corners of a Snap belong to it, so 1280 pixels from column 100 end at 100 + 1280 - 1 =
    // 1379.
    QTest::newRow("top-left corner kept")
        << frame << QSize(1280, 800) << Snap { 100, 50, 1379, 849 };
    QTest::newRow("smaller") << frame << QSize(10, 20) << Snap { 100, 50, 109, 69 };
    QTest::newRow("zero is one pixel") << frame << QSize(0, 0) << Snap { 100, 50, 100, 50 };
    // The size wins over the position: the left edge moves to 1920 - 1280 = 640 and the top to
    // 1024 - 800 = 224.
    QTest::newRow("moved left and up to stay on the screen")
        << Snap { 1000, 700, 1010, 710 } << QSize(1280, 800) << Snap { 640, 224, 1919, 1023 };
    QTest::newRow("larger than the screen: the screen")
        << frame << QSize(99999, 5000) << Snap { 0, 0, 1919, 1023 };
    QTest::newRow("screen-sized") << frame << QSize(1920, 1024) << Snap { 0, 0, 1919, 1023 };
    QTest::newRow("off the screen's top-left: brought onto it")
        << Snap { -30, -20, 10, 10 } << QSize(100, 100) << Snap { 0, 0, 99, 99 };
    // Crossed corners: the frame starts at corner 1, and corner 2 follows it.
    QTest::newRow("crossed corners")
        << Snap { 300, 200, 100, 50 } << QSize(40, 30) << Snap { 300, 200, 339, 229 };
}

void TypedSizeTest::apply()
{
    QFETCH(Snap, before);
    QFETCH(QSize, size);
    // apply() changes the selection it is given, so it works on a copy of the fetched value.
    Snap selection = before;
    TypedSize::apply(size, QSize(1920, 1024), selection);
    QTEST(selection, "after");
}

QTEST_APPLESS_MAIN(TypedSizeTest)
#include "typed_size_test.moc"
