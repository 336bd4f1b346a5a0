#include <QList>
#include <QPoint>
#include <QTest>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "model/model.h"
#include "support/turnhelpers.h"

using namespace ormic;
using namespace ormic::test;

// The phases on generated draws, under both engines: engine 1, where every
// draw a cell may need comes out of one generator output and the outcome is
// worked out without branches, and engine 2, one draw per decision.
// Scripted tests fix engine 1's rules draw by draw; these check that each
// engine keeps the rules' odds, over enough trials on a fixed seed.
namespace {

// Within five standard deviations of a binomial count.
bool NearBinomial(long count, long n, double p)
{
    return std::abs(count - n * p) <= 5 * std::sqrt(n * p * (1 - p)) + 1e-9;
}

// The chance that Random(5) plus one Random(10) per occupied neighbour
// exceeds the vitality v: the crowding rule's death, worked out exactly.
double CrowdingDeath(int v, int neighbours)
{
    std::vector<double> score(5, 0.2);
    for (int i = 0; i < neighbours; ++i) {
        std::vector<double> next(score.size() + 9, 0.0);
        for (std::size_t s = 0; s < score.size(); ++s)
            for (int r = 0; r < 10; ++r)
                next[s + r] += score[s] / 10;
        score = next;
    }
    double death = 0;
    for (std::size_t s = 0; s < score.size(); ++s)
        death += int(s) > v ? score[s] : 0;
    return death;
}

// A row of test data added once per engine: Rows("name") << a << b adds
// "name, engine 1" and "name, engine 2", each with the engine last.
class Rows {
public:
    explicit Rows(const char *name) : name_(name) {}
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    template <class T>
    Rows &operator<<(const T &value)
    {
        columns_.push_back([value](QTestData &row) { row << value; });
        return *this;
    }

    ~Rows()
    {
        for (const Engine engine : {Engine::One, Engine::Two}) {
            const QByteArray name = name_ + ", engine " + QByteArray::number(int(engine));
            QTestData &row = QTest::newRow(name.constData());
            for (const auto &column : columns_)
                column(row);
            row << int(engine);
        }
    }

private:
    QByteArray name_;
    std::vector<std::function<void(QTestData &)>> columns_;
};

} // namespace

class OddsTest : public QObject {
    Q_OBJECT

private slots:
    // The cell under test and the directions whose neighbours hold a virus
    // that never dies and never breeds.
    void crowding_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<int>("engine");
        Rows("inside, all eight, vitality 40") << QPoint(10, 10) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 40;
        Rows("inside, all eight, vitality 20") << QPoint(10, 10) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 20;
        Rows("inside, two, vitality 8") << QPoint(10, 10) << QList<int>{2, 7} << 8;
        Rows("corner, its three, vitality 12") << QPoint(0, 0) << QList<int>{4, 5, 6} << 12;
        Rows("edge, one, vitality 3") << QPoint(49, 20) << QList<int>{8} << 3;
    }
    void crowding()
    {
        QFETCH(QPoint, cell);
        QFETCH(QList<int>, occupied);
        QFETCH(int, vitality);
        QFETCH(int, engine);
        Model m{RandomSource(31), Engine(engine)};
        const std::uint8_t t = AddTestVirus(m, 0, 0, vitality);
        const std::uint8_t wall = AddTestVirus(m, 0, 0, 100);
        for (const int d : occupied)
            m.Field[NeighbourOf(cell.x(), cell.y(), d)] = wall;
        const long trials = 20000;
        long deaths = 0;
        for (long i = 0; i < trials; ++i) {
            m.Cell(cell.x(), cell.y()) = t;
            VitalityStep(m);
            deaths += m.Cell(cell.x(), cell.y()) == EmptyCell;
        }
        const double p = CrowdingDeath(vitality, int(occupied.size()));
        QVERIFY2(NearBinomial(deaths, trials, p), qPrintable(QString("%1 deaths, %2 expected").arg(deaths).arg(trials * p)));
    }

    // A parent of speed 100 places its child in each empty neighbour
    // equally often, and never in an occupied one.
    void childDirections_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<int>("engine");
        Rows("inside, all empty") << QPoint(20, 20) << QList<int>{};
        Rows("inside, three taken") << QPoint(20, 20) << QList<int>{1, 4, 6};
        Rows("corner") << QPoint(49, 49) << QList<int>{};
        Rows("edge, one left") << QPoint(0, 30) << QList<int>{2, 3, 5, 6};
    }
    void childDirections()
    {
        QFETCH(QPoint, cell);
        QFETCH(QList<int>, occupied);
        QFETCH(int, engine);
        Model m{RandomSource(32), Engine(engine)};
        const std::uint8_t p = AddTestVirus(m, 0, 100, 0);
        const std::uint8_t wall = AddTestVirus(m, 0, 0, 0);
        m.Cell(cell.x(), cell.y()) = p;
        std::vector<int> empty;
        for (int d = 1; d <= 8; ++d) {
            const int n = NeighbourOf(cell.x(), cell.y(), d);
            if (n < 0)
                continue;
            if (occupied.contains(d))
                m.Field[n] = wall;
            else
                empty.push_back(n);
        }
        const auto start = m.Field;
        const long trials = 2000L * long(empty.size());
        std::vector<long> counts(empty.size());
        for (long i = 0; i < trials; ++i) {
            m.Field = start;
            BreedStep(m);
            int children = 0;
            for (std::size_t k = 0; k < empty.size(); ++k)
                if (m.Field[empty[k]] == p) {
                    ++counts[k];
                    ++children;
                }
            QCOMPARE(children, 1);
        }
        for (const long c : counts)
            QVERIFY2(NearBinomial(c, trials, 1.0 / double(empty.size())), qPrintable(QString::number(c)));
    }

    // An attacker of toxicity t kills its neighbour of vitality v with
    // probability (t + 1) / 100 times (99 - v) / 100, in the first four
    // directions and in the last four alike. The attacker itself cannot die.
    void poisonKills_data()
    {
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("engine");
        Rows("toxic 49, vitality 49, right") << 49 << 49 << 4;
        Rows("toxic 49, vitality 49, below") << 49 << 49 << 6;
        Rows("toxic 0, vitality 0, upper left") << 0 << 0 << 1;
        Rows("toxic 99, vitality 98, left") << 99 << 98 << 8;
        Rows("toxic 100, vitality 99, above") << 100 << 99 << 2;
    }
    void poisonKills()
    {
        QFETCH(int, toxic);
        QFETCH(int, vitality);
        QFETCH(int, direction);
        QFETCH(int, engine);
        Model m{RandomSource(33), Engine(engine)};
        const std::uint8_t a = AddTestVirus(m, toxic, 0, 100);
        const std::uint8_t d = AddTestVirus(m, 0, 0, vitality);
        const int victim = NeighbourOf(10, 10, direction);
        const long trials = 20000;
        long kills = 0;
        for (long i = 0; i < trials; ++i) {
            m.Cell(10, 10) = a;
            m.Field[victim] = d;
            ToxicStep(m);
            QCOMPARE(m.Cell(10, 10), a);
            kills += m.Field[victim] == EmptyCell;
        }
        const double p = std::min(toxic + 1, 100) / 100.0 * std::max(99 - vitality, 0) / 100.0;
        QVERIFY2(NearBinomial(kills, trials, p), qPrintable(QString("%1 kills, %2 expected").arg(kills).arg(trials * p)));
    }
};

QTEST_APPLESS_MAIN(OddsTest)
#include "test_odds.moc"
