/*
 * Checks which window rectangle WindowHit::at finds under a point, using a list ordered from the
 * top down. A hit is the first window holding the point, cut to the screen; otherwise the result
 * is an empty optional.
 */
#include "overlay/WindowHit.h"

#include <QTest>

#include <optional>

using overlay::WindowHit;

using Windows = QList<QRect>;
using Hit = std::optional<QRect>;

Q_DECLARE_METATYPE(Hit)

namespace {

const QRect screen(0, 0, 1280, 1024);
// Topmost first: a small dialog over an editor over a terminal partly off the screen's left
// and bottom edges.
const Windows windows { QRect(300, 200, 200, 100), QRect(100, 100, 800, 600),
    QRect(-50, 700, 400, 400) };

} // namespace

class WindowHitTest : public QObject
{
    Q_OBJECT

private slots:
    void hit_data();
    void hit();
};

void WindowHitTest::hit_data()
{
    QTest::addColumn<Windows>("list");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Hit>("expected");
    QTest::newRow("topmost of two overlapping")
        << windows << QPoint(350, 250) << Hit(QRect(300, 200, 200, 100));
    QTest::newRow("the lower one where the top one is not")
        << windows << QPoint(150, 150) << Hit(QRect(100, 100, 800, 600));
    // A QRect 200 wide from 300 covers columns 300 to 499, so 499 still hits and 500 falls
    // through.
    QTest::newRow("the top one's last pixel")
        << windows << QPoint(499, 299) << Hit(QRect(300, 200, 200, 100));
    QTest::newRow("just beyond it")
        << windows << QPoint(500, 299) << Hit(QRect(100, 100, 800, 600));
    // Columns -50 to 349 and rows 700 to 1099 are cut to 0 to 349 and 700 to 1023, hence 350 x
    // 324.
    QTest::newRow("partly off the screen: cut to it")
        << windows << QPoint(10, 1000) << Hit(QRect(0, 700, 350, 324));
    QTest::newRow("outside every window") << windows << QPoint(1000, 50) << Hit();
    QTest::newRow("no windows") << Windows() << QPoint(10, 10) << Hit();
    QTest::newRow("off the screen, inside a window") << windows << QPoint(-10, 800) << Hit();
    // The window's last column is -1, right beside the point.
    QTest::newRow("a window wholly off the screen")
        << Windows { QRect(-500, 0, 400, 300) } << QPoint(0, 10) << Hit();
}

void WindowHitTest::hit()
{
    QFETCH(Windows, list);
    QFETCH(QPoint, point);
    QTEST(WindowHit::at(list, point, screen), "expected");
}

QTEST_APPLESS_MAIN(WindowHitTest)
#include "window_hit_test.moc"
