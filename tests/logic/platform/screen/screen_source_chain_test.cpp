/*
 * Runs a chain of two scripted sources through one read and checks what comes out: the result, the
 * failure text, the refusal flag, how often each source was asked, and the target's pixels. Each
 * data row scripts both sources and names the expected outcome. The sources report back through
 * counters that live in the test function, because the chain takes ownership of the sources
 * themselves. The chain's failure and refusal are queried after the read, since they describe its
 * outcome.
 */
#include "platform/screen/ScreenSourceChain.h"

#include <QtTest>

#include <memory>

using platform::ScreenSource;
using platform::ScreenSourceChain;

namespace {

// A source that knows a desktop of 100 x 100 pixels and reads it as told: white, or not at all
// with a reason, refused or not.
class ToldSource : public ScreenSource
{
public:
    enum class Read { Reads, Fails, Refused };

    ToldSource(Read read, QString reason, int &asked)
        : m_read(read)
        , m_reason(std::move(reason))
        , m_asked(asked)
    {
    }

    QRect geometry() override { return QRect(0, 0, 100, 100); }
    bool read(const QRect &area, QImage &target, QPoint at) override
    {
        // Counts the attempt before the outcome is decided, so failed and refused reads count too.
        ++m_asked;
        if (m_read != Read::Reads)
            return false;
        for (int y = 0; y < area.height(); ++y) {
            // The area's size sets how much is painted and `at` shifts it within the target; the
            // area's own position plays no part here.
            for (int x = 0; x < area.width(); ++x)
                target.setPixel(at + QPoint(x, y), qRgb(255, 255, 255));
        }
        return true;
    }
    QString failure() const override { return m_read == Read::Reads ? QString() : m_reason; }
    bool refused() const override { return m_read == Read::Refused; }

private:
    Read m_read;
    QString m_reason;
    // Refers to a counter of the caller, which must outlive this source.
    int &m_asked;
};

} // namespace

Q_DECLARE_METATYPE(ToldSource::Read)

// The sources of a chain are tried in order until one reads; each failure's reason is told,
// except after a refusal, which is the whole answer: no later source is asked.
class ScreenSourceChainTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWithTheFirstThatCan_data();
    void readsWithTheFirstThatCan();
};

void ScreenSourceChainTest::readsWithTheFirstThatCan_data()
{
    using Read = ToldSource::Read;
    QTest::addColumn<Read>("first");
    QTest::addColumn<Read>("second");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("secondAsked");
    QTest::newRow("the first reads")
        << Read::Reads << Read::Fails << true << QString() << false << 0;
    QTest::newRow("the second reads after the first failed")
        << Read::Fails << Read::Reads << true << QString() << false << 1;
    // When every source fails, the reasons are joined with CR LF in the order of asking.
    QTest::newRow("both fail") << Read::Fails << Read::Fails << false
                               << QStringLiteral("first\r\nsecond") << false << 1;
    // A refusal replaces the reasons gathered before it: "first" is gone from the text although
    // that source failed too.
    QTest::newRow("the second refused after the first failed")
        << Read::Fails << Read::Refused << false << QStringLiteral("second") << true << 1;
    QTest::newRow("the first refused")
        << Read::Refused << Read::Reads << false << QStringLiteral("first") << true << 0;
}

void ScreenSourceChainTest::readsWithTheFirstThatCan()
{
    QFETCH(ToldSource::Read, first);
    QFETCH(ToldSource::Read, second);
    QFETCH(bool, read);
    QFETCH(QString, failure);
    QFETCH(bool, refused);
    QFETCH(int, secondAsked);
    int firstAsked = 0;
    int secondCount = 0;
    std::vector<std::unique_ptr<ScreenSource>> sources;
    sources.push_back(std::make_unique<ToldSource>(first, QStringLiteral("first"), firstAsked));
    sources.push_back(std::make_unique<ToldSource>(second, QStringLiteral("second"), secondCount));
    ScreenSourceChain chain(std::move(sources), QStringLiteral("none"));
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::black);
    QCOMPARE(chain.read(QRect(0, 0, 10, 10), target, QPoint(0, 0)), read);
    QCOMPARE(chain.failure(), failure);
    QCOMPARE(chain.refused(), refused);
    // The first source is asked exactly once in every row, even when it fails and the chain moves
    // on.
    QCOMPARE(firstAsked, 1);
    QCOMPARE(secondCount, secondAsked);
    // The target starts black, so a white pixel proves that a source wrote to it, and a black one
    // that a failed read left it alone.
    QCOMPARE(target.pixel(5, 5), read ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
}

QTEST_APPLESS_MAIN(ScreenSourceChainTest)
#include "screen_source_chain_test.moc"
