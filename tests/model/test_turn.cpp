#include <QPoint>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

#include "model/model.h"

using namespace ormic;

// Every allocation of the program passes here, so a test can prove that a
// stretch of model code allocates nothing.
namespace {
std::atomic<long> allocations{0};
}

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

std::uint8_t AddTestVirus(Model &m, int toxic, int speed, int vitality)
{
    TVirus v;
    v.Toxic = static_cast<std::uint8_t>(toxic);
    v.Speed = static_cast<std::uint8_t>(speed);
    v.Vitality = static_cast<std::uint8_t>(vitality);
    v.PointsLeft = 100 - toxic - speed - vitality;
    m.Viruses.push_back(v);
    return m.VirusCount++;
}

void FillField(Model &m, std::uint8_t v)
{
    m.Field.fill(v);
    m.CopyFieldToNext();
}

// Runs `step` on scripted draws and returns the n of every draw it made, so
// a test can compare the count and the ranges with the script.
std::vector<int> RunScripted(Model &m, const std::vector<int> &script, const std::function<void()> &step)
{
    std::vector<int> drawn;
    m.Rng.Script(script);
    m.Rng.Record(&drawn);
    step();
    m.Rng.Record(nullptr);
    return drawn;
}

std::vector<int> ToVector(const QList<int> &list) { return {list.begin(), list.end()}; }

std::vector<int> Repeated(int value, int times) { return std::vector<int>(times, value); }

std::vector<int> Joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Draws of a bag emptied by always taking slot 1, with no neighbour counted.
const std::vector<int> FirstSlotEightTimes = Repeated(0, 8);
const std::vector<int> BagSizes{8, 7, 6, 5, 4, 3, 2, 1};

} // namespace

class TurnTest : public QObject {
    Q_OBJECT

private slots:
    void bagGivesEveryDirectionOnceThenNothing()
    {
        Model m{RandomSource(7)};
        for (int round = 0; round < 200; ++round) {
            std::vector<int> got{m.NextDirection(true)};
            for (int i = 1; i < 8; ++i)
                got.push_back(m.NextDirection(false));
            std::sort(got.begin(), got.end());
            QCOMPARE(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

            const auto bag = m.DirBag;
            const std::vector<int> drawn = RunScripted(m, {}, [&] {
                QCOMPARE(m.NextDirection(false), std::int8_t{-1});
                QCOMPARE(m.NextDirection(false), std::int8_t{-1});
            });
            QVERIFY(drawn.empty());
            QCOMPARE(m.DirLeft, std::uint8_t{0});
            QCOMPARE(m.DirBag, bag);
        }
    }

    void bagRefillsOnReset()
    {
        Model m{RandomSource(1)};
        m.NextDirection(true);
        m.NextDirection(false);
        const std::vector<int> drawn = RunScripted(m, {7}, [&] { QCOMPARE(m.NextDirection(true), std::int8_t{8}); });
        QCOMPARE(drawn, std::vector<int>{8});
        QCOMPARE(m.DirLeft, std::uint8_t{7});
    }

    void bagMovesLastDirectionIntoDrawnSlot_data()
    {
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("directions");
        QTest::newRow("always slot 1") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{1, 8, 7, 6, 5, 4, 3, 2};
        QTest::newRow("always the last slot") << QList<int>{7, 6, 5, 4, 3, 2, 1, 0}
                                              << QList<int>{8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("mixed") << QList<int>{2, 0, 5, 1, 3, 0, 1, 0} << QList<int>{3, 1, 6, 2, 4, 7, 5, 8};
    }
    void bagMovesLastDirectionIntoDrawnSlot()
    {
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, directions);
        Model m{RandomSource(1)};
        QList<int> got;
        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] {
            got.push_back(m.NextDirection(true));
            for (int i = 1; i < 8; ++i)
                got.push_back(m.NextDirection(false));
        });
        QCOMPARE(got, directions);
        QCOMPARE(drawn, BagSizes);
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
    }

    // The attacker sits on a field full of another virus; only the cells
    // next to it draw, the others in scan order around it, each failing
    // once. The attacker's r2 alternate, so the dead cells show the order.
    void toxicAttacksExistingNeighboursInDirectionOrder_data()
    {
        QTest::addColumn<QPoint>("attacker");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<QPoint>>("killed");
        const QList<int> kill{0, 99};
        const QList<int> spare{0, 0};
        QTest::newRow("corner 0,0: 4 5 6") << QPoint(0, 0) << kill + spare + kill + QList<int>{99, 99, 99}
                                           << QList<QPoint>{{1, 0}, {0, 1}};
        QTest::newRow("corner 49,49: 1 2 8") << QPoint(49, 49) << QList<int>{99, 99, 99} + kill + spare + kill
                                             << QList<QPoint>{{48, 48}, {48, 49}};
        QTest::newRow("top edge: 4 ... 8") << QPoint(10, 0)
                                           << QList<int>{99, 99} + kill + spare + kill + spare + kill
                                                  + QList<int>{99, 99, 99}
                                           << QList<QPoint>{{11, 0}, {10, 1}, {9, 0}};
        QTest::newRow("left edge: 2 ... 6") << QPoint(0, 10)
                                            << QList<int>{99} + kill + spare + kill + spare + kill
                                                   + QList<int>{99, 99, 99, 99}
                                            << QList<QPoint>{{0, 9}, {1, 10}, {0, 11}};
        QTest::newRow("right edge: 1 2 6 7 8") << QPoint(49, 10)
                                               << QList<int>{99, 99, 99, 99} + kill + spare + kill + spare + kill
                                                      + QList<int>{99}
                                               << QList<QPoint>{{48, 9}, {49, 11}, {48, 10}};
        QTest::newRow("inside: 1 ... 8") << QPoint(10, 10)
                                         << QList<int>{99, 99, 99, 99} + kill + spare + kill + spare + kill + spare
                                                + kill + spare + QList<int>{99, 99, 99, 99}
                                         << QList<QPoint>{{9, 9}, {11, 9}, {11, 11}, {9, 11}};
    }
    void toxicAttacksExistingNeighboursInDirectionOrder()
    {
        QFETCH(QPoint, attacker);
        QFETCH(QList<int>, script);
        QFETCH(QList<QPoint>, killed);
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        const std::uint8_t b = AddTestVirus(m, 0, 0, 0);
        FillField(m, b);
        m.Cell(attacker.x(), attacker.y()) = a;

        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] { m.ToxicStep(); });
        QCOMPARE(drawn.size(), std::size_t(script.size()));
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        for (int x = 0; x < FieldSize; ++x)
            for (int y = 0; y < FieldSize; ++y) {
                const QPoint p(x, y);
                const std::uint8_t expected = p == attacker ? a : killed.contains(p) ? EmptyCell : b;
                QCOMPARE(m.Cell(x, y), expected);
            }
        QCOMPARE(m.NextField, m.Field);
    }

    void poisonThresholds_data()
    {
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<bool>("dies");
        QTest::newRow("toxic 0 succeeds on r1 0") << 0 << 50 << QList<int>{0, 51} << true;
        QTest::newRow("toxic 0 fails on r1 1") << 0 << 0 << QList<int>{1} << false;
        QTest::newRow("r1 equal to toxic succeeds") << 30 << 0 << QList<int>{30, 99} << true;
        QTest::newRow("r1 above toxic fails") << 30 << 0 << QList<int>{31} << false;
        QTest::newRow("toxic 99 always succeeds") << 99 << 0 << QList<int>{99, 99} << true;
        QTest::newRow("r2 equal to vitality survives") << 100 << 50 << QList<int>{0, 50} << false;
        QTest::newRow("r2 above vitality dies") << 100 << 50 << QList<int>{0, 51} << true;
        QTest::newRow("vitality 0 survives r2 0") << 100 << 0 << QList<int>{0, 0} << false;
        QTest::newRow("vitality 0 dies on r2 1") << 100 << 0 << QList<int>{0, 1} << true;
        QTest::newRow("vitality 99 survives r2 99") << 100 << 99 << QList<int>{99, 99} << false;
    }
    void poisonThresholds()
    {
        QFETCH(int, toxic);
        QFETCH(int, vitality);
        QFETCH(QList<int>, script);
        QFETCH(bool, dies);
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, toxic, 0, 0);
        const std::uint8_t d = AddTestVirus(m, 0, 0, vitality);
        m.Cell(3, 4) = d;
        m.CopyFieldToNext();

        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] { m.PoisonCell(a, 3, 4); });
        QCOMPARE(drawn, Repeated(100, int(script.size())));
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        QCOMPARE(m.NextField[CellIndex(3, 4)], dies ? EmptyCell : d);
        QCOMPARE(m.Cell(3, 4), d);
    }

    void poisonOdds_data()
    {
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<double>("success");
        QTest::addColumn<double>("kill");
        QTest::newRow("toxic 0 once in a hundred") << 0 << 0 << 0.01 << 0.99;
        QTest::newRow("toxic 49 half the time") << 49 << 49 << 0.5 << 0.5;
        QTest::newRow("vitality 99 never dies") << 100 << 99 << 1.0 << 0.0;
        QTest::newRow("vitality 100 never dies") << 100 << 100 << 1.0 << 0.0;
    }
    void poisonOdds()
    {
        QFETCH(int, toxic);
        QFETCH(int, vitality);
        QFETCH(double, success);
        QFETCH(double, kill);
        Model m{RandomSource(2024)};
        const std::uint8_t a = AddTestVirus(m, toxic, 0, 0);
        const std::uint8_t d = AddTestVirus(m, 0, 0, vitality);
        m.Cell(0, 0) = d;
        const int trials = 100000;
        int successes = 0;
        int kills = 0;
        std::vector<int> drawn;
        m.Rng.Record(&drawn);
        for (int i = 0; i < trials; ++i) {
            m.CopyFieldToNext();
            drawn.clear();
            m.PoisonCell(a, 0, 0);
            successes += drawn.size() == 2;
            kills += m.NextField[0] == EmptyCell;
        }
        m.Rng.Record(nullptr);
        // Five standard deviations of a binomial count; exact where p is 0 or 1.
        const auto near = [](int count, int n, double p) {
            return std::abs(count - n * p) <= 5 * std::sqrt(n * p * (1 - p));
        };
        QVERIFY2(near(successes, trials, success), qPrintable(QString::number(successes)));
        QVERIFY2(near(kills, successes, kill), qPrintable(QString::number(kills)));
    }

    void sameVirusDrawsNothing()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        FillField(m, a);
        const std::vector<int> drawn = RunScripted(m, {}, [&] {
            m.PoisonCell(a, 10, 10);
            m.ToxicStep();
        });
        QVERIFY(drawn.empty());
        QVERIFY(std::all_of(m.Field.begin(), m.Field.end(), [a](std::uint8_t c) { return c == a; }));
    }

    void killedCellStillAttacksInTheSamePhase()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        const std::uint8_t b = AddTestVirus(m, 100, 0, 0);
        m.Cell(0, 0) = a;
        m.Cell(0, 1) = b;
        const std::vector<int> drawn = RunScripted(m, {0, 99, 0, 99}, [&] { m.ToxicStep(); });
        QCOMPARE(drawn.size(), std::size_t{4});
        QCOMPARE(m.Cell(0, 0), EmptyCell);
        QCOMPARE(m.Cell(0, 1), EmptyCell);
    }

    // The cell under test has eight neighbours of a virus with vitality 0;
    // each of those draws only its Random(5) = 4 and dies, but all of them
    // still count as occupied for the cell. Bag draws of 0 take directions
    // 1, 8, 7, ... and every one of them is occupied.
    void crowdingScore_data()
    {
        QTest::addColumn<int>("vitality");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<bool>("dies");
        QList<int> highest{4};
        for (int i = 0; i < 8; ++i)
            highest << 0 << 9;
        QList<int> eleven{4, 0, 5, 0, 2};
        for (int i = 0; i < 6; ++i)
            eleven << 0 << 0;
        QList<int> four{4};
        for (int i = 0; i < 8; ++i)
            four << 0 << 0;
        QTest::newRow("76 survives the highest score") << 76 << highest << false;
        QTest::newRow("75 dies at the eighth neighbour") << 75 << highest << true;
        QTest::newRow("score equal to vitality survives") << 11 << eleven << false;
        QTest::newRow("no direction after the score passes") << 10 << QList<int>{4, 0, 5, 0, 2} << true;
        QTest::newRow("dies on the first draw, takes no direction") << 3 << QList<int>{4} << true;
        QTest::newRow("first draw equal to vitality survives") << 4 << four << false;
    }
    void crowdingScore()
    {
        QFETCH(int, vitality);
        QFETCH(QList<int>, draws);
        QFETCH(bool, dies);
        Model m{RandomSource(1)};
        const std::uint8_t t = AddTestVirus(m, 0, 0, vitality);
        const std::uint8_t weak = AddTestVirus(m, 0, 0, 0);
        for (int d = 1; d <= 8; ++d)
            m.Field[NeighbourOf(10, 10, d)] = weak;
        m.Cell(10, 10) = t;

        const std::vector<int> script = Joined({Repeated(4, 4), ToVector(draws), Repeated(4, 4)});
        const std::vector<int> drawn = RunScripted(m, script, [&] { m.VitalityStep(); });
        QCOMPARE(drawn.size(), script.size());
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        QCOMPARE(m.Cell(10, 10), dies ? EmptyCell : t);
        const int left = int(std::count(m.Field.begin(), m.Field.end(), EmptyCell));
        QCOMPARE(left, CellCount - (dies ? 0 : 1));
    }

    void lonelyCell_data()
    {
        QTest::addColumn<int>("vitality");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("dies");
        QTest::newRow("vitality 0, score 0") << 0 << 0 << false;
        QTest::newRow("vitality 0, score 1") << 0 << 1 << true;
        QTest::newRow("vitality 3, score 4") << 3 << 4 << true;
        QTest::newRow("vitality 4, score 4") << 4 << 4 << false;
    }
    void lonelyCell()
    {
        QFETCH(int, vitality);
        QFETCH(int, score);
        QFETCH(bool, dies);
        Model m{RandomSource(1)};
        const std::uint8_t t = AddTestVirus(m, 0, 0, vitality);
        m.Cell(20, 20) = t;
        const std::vector<int> script = dies ? std::vector<int>{score} : Joined({{score}, FirstSlotEightTimes});
        const std::vector<int> drawn = RunScripted(m, script, [&] { m.VitalityStep(); });
        QCOMPARE(drawn, dies ? std::vector<int>{5} : Joined({{5}, BagSizes}));
        QCOMPARE(m.Cell(20, 20), dies ? EmptyCell : t);
    }

    void lonelyDeathRate_data()
    {
        QTest::addColumn<int>("vitality");
        QTest::addColumn<double>("rate");
        QTest::newRow("vitality 0 dies four times in five") << 0 << 0.8;
        QTest::newRow("vitality 2 dies two times in five") << 2 << 0.4;
        QTest::newRow("vitality 4 never dies") << 4 << 0.0;
    }
    void lonelyDeathRate()
    {
        QFETCH(int, vitality);
        QFETCH(double, rate);
        Model m{RandomSource(99)};
        const std::uint8_t t = AddTestVirus(m, 0, 0, vitality);
        const int trials = 20000;
        int deaths = 0;
        for (int i = 0; i < trials; ++i) {
            m.Cell(20, 20) = t;
            m.VitalityStep();
            deaths += m.Cell(20, 20) == EmptyCell;
        }
        QVERIFY2(std::abs(deaths - trials * rate) <= 5 * std::sqrt(trials * rate * (1 - rate)),
                 qPrintable(QString::number(deaths)));
    }

    // Directions outside the field and empty neighbours draw nothing; a cell
    // that dies of crowding still crowds the cells visited after it.
    void cellsOfOneVirusCrowdEachOther()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 0, 0, 5);
        m.Cell(0, 0) = a;
        m.Cell(0, 1) = a;
        // (0, 0): directions 1 8 7 lie outside, 6 is (0, 1).
        // (0, 1): 1 8 7 outside, 6 5 4 3 empty, 2 is (0, 0).
        const std::vector<int> script = Joined({{0, 0, 0, 0, 0, 9}, {0}, FirstSlotEightTimes, {9}});
        const std::vector<int> drawn = RunScripted(m, script, [&] { m.VitalityStep(); });
        QCOMPARE(drawn, Joined({{5, 8, 7, 6, 5, 10}, {5}, BagSizes, {10}}));
        QCOMPARE(m.Cell(0, 0), EmptyCell);
        QCOMPARE(m.Cell(0, 1), EmptyCell);
    }

    void breedingDecision_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("r");
        QTest::addColumn<bool>("breeds");
        QTest::newRow("speed 0, r 0") << 0 << 0 << false;
        QTest::newRow("speed 100, r 99") << 100 << 99 << true;
        QTest::newRow("r just below speed") << 40 << 39 << true;
        QTest::newRow("r equal to speed") << 40 << 40 << false;
    }
    void breedingDecision()
    {
        QFETCH(int, speed);
        QFETCH(int, r);
        QFETCH(bool, breeds);
        Model m{RandomSource(1)};
        const std::uint8_t p = AddTestVirus(m, 0, speed, 0);
        m.Cell(20, 20) = p;
        const std::vector<int> drawn = RunScripted(m, breeds ? std::vector<int>{r, 0} : std::vector<int>{r},
                                                   [&] { m.BreedStep(); });
        QCOMPARE(drawn, breeds ? (std::vector<int>{100, 8}) : std::vector<int>{100});
        QCOMPARE(m.Cell(19, 19), breeds ? p : EmptyCell);
        QCOMPARE(int(std::count(m.Field.begin(), m.Field.end(), p)), breeds ? 2 : 1);
    }

    void breedingNeverOrAlways_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("always");
        QTest::newRow("speed 0 never") << 0 << false;
        QTest::newRow("speed 100 always") << 100 << true;
    }
    void breedingNeverOrAlways()
    {
        QFETCH(int, speed);
        QFETCH(bool, always);
        Model m{RandomSource(5)};
        const std::uint8_t p = AddTestVirus(m, 0, speed, 0);
        for (int i = 0; i < 5000; ++i) {
            m.ClearField();
            m.Cell(20, 20) = p;
            m.BreedStep();
            QCOMPARE(int(std::count(m.Field.begin(), m.Field.end(), p)), always ? 2 : 1);
        }
    }

    void surroundedParentPlacesNoChild()
    {
        Model m{RandomSource(1)};
        const std::uint8_t p = AddTestVirus(m, 0, 100, 0);
        const std::uint8_t f = AddTestVirus(m, 0, 0, 0);
        m.Cell(0, 0) = p;
        m.Cell(1, 0) = f;
        m.Cell(0, 1) = f;
        m.Cell(1, 1) = f;
        const auto before = m.Field;
        // The parent's r and its eight directions, then each filler's r.
        const std::vector<int> script = Joined({{0}, FirstSlotEightTimes, {0, 0, 0}});
        const std::vector<int> drawn = RunScripted(m, script, [&] { m.BreedStep(); });
        QCOMPARE(drawn, Joined({{100}, BagSizes, {100, 100, 100}}));
        QCOMPARE(m.Field, before);
    }

    // Two parents whose only empty neighbour is the same cell, on a field
    // otherwise full of a virus that never breeds.
    void contestedCellGoesToLaterParent_data()
    {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<int>("firstDraw");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<int>("secondDraw");
        QTest::addColumn<bool>("swapViruses");
        // A bag draw of d - 1 right after a refill takes direction d.
        QTest::newRow("larger x wins") << QPoint(9, 10) << 3 << QPoint(11, 10) << 7 << false;
        QTest::newRow("larger x wins, viruses swapped") << QPoint(9, 10) << 3 << QPoint(11, 10) << 7 << true;
        QTest::newRow("same x, larger y wins") << QPoint(10, 9) << 5 << QPoint(10, 11) << 1 << false;
        QTest::newRow("larger x wins over smaller y") << QPoint(9, 11) << 2 << QPoint(11, 9) << 6 << true;
    }
    void contestedCellGoesToLaterParent()
    {
        QFETCH(QPoint, first);
        QFETCH(int, firstDraw);
        QFETCH(QPoint, second);
        QFETCH(int, secondDraw);
        QFETCH(bool, swapViruses);
        Model m{RandomSource(1)};
        std::uint8_t a = AddTestVirus(m, 0, 100, 0);
        std::uint8_t b = AddTestVirus(m, 0, 100, 0);
        const std::uint8_t filler = AddTestVirus(m, 0, 0, 0);
        if (swapViruses)
            std::swap(a, b);
        FillField(m, filler);
        m.Cell(10, 10) = EmptyCell;
        m.Cell(first.x(), first.y()) = a;
        m.Cell(second.x(), second.y()) = b;

        std::vector<int> script;
        for (int x = 0; x < FieldSize; ++x)
            for (int y = 0; y < FieldSize; ++y) {
                const QPoint p(x, y);
                if (p == first)
                    script.insert(script.end(), {0, firstDraw});
                else if (p == second)
                    script.insert(script.end(), {0, secondDraw});
                else if (p != QPoint(10, 10))
                    script.push_back(0);
            }
        const std::vector<int> drawn = RunScripted(m, script, [&] { m.BreedStep(); });
        QCOMPARE(drawn.size(), script.size());
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        QCOMPARE(m.Cell(10, 10), b);
    }

    // Poison kills B, so A's crowding finds no neighbour; X dies of
    // crowding, so P breeds into X's cell at once.
    void eachPhaseSeesThePreviousPhasesDeaths()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        const std::uint8_t b = AddTestVirus(m, 0, 0, 50);
        const std::uint8_t x = AddTestVirus(m, 0, 0, 0);
        const std::uint8_t p = AddTestVirus(m, 0, 100, 100);
        m.Viruses[a].Vitality = 100;
        m.Cell(0, 0) = a;
        m.Cell(0, 1) = b;
        m.Cell(30, 30) = x;
        m.Cell(30, 31) = p;

        // A kills B; B, X and P fail their attacks.
        const std::vector<int> toxic = RunScripted(m, {0, 99, 99, 99, 99}, [&] { m.ToxicStep(); });
        QCOMPARE(toxic, Repeated(100, 5));
        QCOMPARE(m.Cell(0, 1), EmptyCell);

        // A: score 0, eight directions, none occupied. X: score 4, dies.
        // P: score 0, direction 2 is X (still there), then seven empty ones.
        const std::vector<int> crowdingScript = Joined({{0}, FirstSlotEightTimes, {4}, {0, 1, 0}, Repeated(0, 7)});
        const std::vector<int> crowding = RunScripted(m, crowdingScript, [&] { m.VitalityStep(); });
        QCOMPARE(crowding, Joined({{5}, BagSizes, {5}, {5, 8, 10}, {7, 6, 5, 4, 3, 2, 1}}));
        QCOMPARE(m.Cell(30, 30), EmptyCell);

        // A never breeds; P takes direction 2, X's cell, first.
        const std::vector<int> breeding = RunScripted(m, {0, 0, 1}, [&] { m.BreedStep(); });
        QCOMPARE(breeding, (std::vector<int>{100, 100, 8}));
        QCOMPARE(m.Cell(30, 30), p);
        QCOMPARE(m.Cell(0, 0), a);
        QCOMPARE(int(std::count(m.Field.begin(), m.Field.end(), EmptyCell)), CellCount - 3);
    }

    void turnAllocatesNothing()
    {
        Model m{RandomSource(3)};
        RandomSource params(4);
        for (int i = 0; i < MaxViruses; ++i)
            AddTestVirus(m, params.Random(34), params.Random(34), params.Random(33));
        for (auto &cell : m.Field)
            cell = static_cast<std::uint8_t>(params.Random(MaxViruses));
        const long before = allocations;
        for (int turn = 0; turn < 20; ++turn) {
            m.ToxicStep();
            m.VitalityStep();
            m.BreedStep();
            m.CountViruses();
            ++m.Turn;
        }
        QCOMPARE(allocations - before, 0L);
        QVERIFY(std::count(m.Field.begin(), m.Field.end(), EmptyCell) < CellCount);
    }
};

QTEST_APPLESS_MAIN(TurnTest)
#include "test_turn.moc"
