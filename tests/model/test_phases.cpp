/*
 * Tests the phases of a turn on small hand-built fields, mostly by running one phase under a
 * script of random values. The scripted tests check two things: the ranges the phase asked for,
 * which reveal which steps it took and in what order, and the cells it left behind. A few tests
 * use a seeded generator instead, to check rates and certainties over many runs. The last one
 * plays whole turns and reads a program-wide allocation counter, kept by the operator new replaced
 * below. Where a test has a function of the same name ending in _data, that function supplies the
 * rows it fetches.
 */
#include <QPoint>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "model/model.h"
#include "support/turnhelpers.h"

using namespace ormic;
using namespace ormic::test;

// Every allocation of the program passes here, so a test can prove that a
// stretch of model code allocates nothing.
namespace {
// Initialised at compile time, so it already counts allocations made while other static objects
// are constructed. It is atomic because operator new may be called from any thread.
std::atomic<long> allocations{0};
}

// Replaces the global operator new; the default array and nothrow forms forward to it, so they are
// counted too.
void *operator new(std::size_t size)
{
    // Counted before the attempt, so a failed allocation shows up as well.
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms of delete must hand the pointer to free, since the replaced operator new takes its
// memory from malloc.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

// Qt Test runs the private slots as tests, in order of declaration. Because Q_OBJECT stands in a
// .cpp file, the .moc include at the bottom is needed for the class to link.
class PhasesTest : public QObject {
    Q_OBJECT

private slots:
    void crowdingScore_data()
    {
        QTest::addColumn<int>("vitality");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<bool>("dies");
        // The first value is the starting score, drawn from 0 to 4; then each neighbour takes a
        // pair, a slot in the bag of directions and an amount from 0 to 9. Here the total is 4 + 8
        // * 9 = 76, the most a cell can reach.
        QList<int> highest{4};
        for (int i = 0; i < 8; ++i)
            highest << 0 << 9;
        // 4 + 5 + 2 = 11, and the remaining six neighbours add 0, so a survivor still draws for
        // all eight.
        QList<int> eleven{4, 0, 5, 0, 2};
        for (int i = 0; i < 6; ++i)
            eleven << 0 << 0;
        QList<int> four{4};
        for (int i = 0; i < 8; ++i)
            four << 0 << 0;
        QTest::newRow("76 survives the highest score") << 76 << highest << false;
        QTest::newRow("75 dies at the eighth neighbour") << 75 << highest << true;
        QTest::newRow("score equal to vitality survives") << 11 << eleven << false;
        // 11 is greater than 10 after two neighbours, so the script ends there: a cell stops
        // drawing as soon as it is dead.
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
        // With vitality 0, a neighbour dies on its own first draw of 4 and so uses exactly one
        // scripted value.
        const std::uint8_t weak = AddTestVirus(m, 0, 0, 0);
        for (int d = 1; d <= 8; ++d)
            m.Field[NeighbourOf(10, 10, d)] = weak;
        m.Cell(10, 10) = t;

        // Cells are visited by x, then y: four neighbours come before (10, 10) and four after it,
        // hence the fours on both sides. The first four are already dead when the middle cell is
        // scored, yet they still add to its score.
        const std::vector<int> script = Joined({Repeated(4, 4), ToVector(draws), Repeated(4, 4)});
        const std::vector<int> drawn = RunScripted(m, script, [&] { VitalityStep(m); });
        // Once a script is used up, draws come from the generator, so equal sizes are needed to
        // show that the phase asked for nothing beyond it.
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
        // A death on the starting score ends the cell's draws. A survivor empties the bag, and
        // since its neighbours are empty, no amounts are drawn.
        const std::vector<int> script = dies ? std::vector<int>{score} : Joined({{score}, FirstSlotEightTimes});
        const std::vector<int> drawn = RunScripted(m, script, [&] { VitalityStep(m); });
        QCOMPARE(drawn, dies ? std::vector<int>{5} : Joined({{5}, BagSizes}));
        QCOMPARE(m.Cell(20, 20), dies ? EmptyCell : t);
    }

    void lonelyDeathRate_data()
    {
        // The score is uniform over 0 to 4 and kills when greater than the vitality, so the rate
        // is (4 - vitality) / 5: for vitality 2, scores 3 and 4 kill, giving 0.4.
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
            // Put back for each trial, because a death empties the cell.
            m.Cell(20, 20) = t;
            VitalityStep(m);
            deaths += m.Cell(20, 20) == EmptyCell;
        }
        // Allows five standard deviations of a binomial count: at rate 0.8, 16000 deaths give or
        // take about 283. At rate 0 the allowance is 0, so a single death fails the row.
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
        const std::vector<int> drawn = RunScripted(m, script, [&] { VitalityStep(m); });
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
        // The arguments after the model are toxicity, speed and vitality, in that order.
        const std::uint8_t p = AddTestVirus(m, 0, speed, 0);
        m.Cell(20, 20) = p;
        // A cell breeds when r is less than its speed. Only then is a direction drawn; slot 0 of a
        // full bag is direction 1, which leads to (19, 19).
        const std::vector<int> drawn = RunScripted(m, breeds ? std::vector<int>{r, 0} : std::vector<int>{r},
                                                   [&] { BreedStep(m); });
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
            // Without clearing, children of earlier rounds would stay and breed too, and the count
            // would no longer be 1 or 2.
            m.ClearField();
            m.Cell(20, 20) = p;
            BreedStep(m);
            // The child may land on a cell visited after its parent and has speed 100 itself, so a
            // count of exactly 2 also shows that a newborn does not breed in the phase of its
            // birth.
            QCOMPARE(int(std::count(m.Field.begin(), m.Field.end(), p)), always ? 2 : 1);
        }
    }

    // The bag offers the directions that leave the field first: none of them
    // may be taken as a cell on the other side, or past the grid's end.
    void breedingAtTheEdgesNeverWraps_data()
    {
        // The script values are bag slots, not directions: the last direction in the bag moves
        // into the slot just taken. In the corner row, slot 3 gives direction 4 and 8 moves there;
        // slots 4, 5 and 4 give 5, 6 and 7; slot 2 gives 3 and receives 8; slot 2 again gives 8.
        QTest::addColumn<QPoint>("parent");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QPoint>("child");
        // Directions 3, 4, 5, 6, 7 leave the field; 8 is the first inside.
        QTest::newRow("corner") << QPoint(49, 49) << QList<int>{0, 3, 4, 5, 4, 2, 2}
                                << QList<int>{100, 8, 7, 6, 5, 4, 3} << QPoint(48, 49);
        // Directions 3, 4, 5 leave it; 6 is the first inside.
        QTest::newRow("right edge") << QPoint(49, 20) << QList<int>{0, 2, 3, 4, 4} << QList<int>{100, 8, 7, 6, 5}
                                    << QPoint(49, 21);
        // Directions 5, 6, 7 leave it (and would wrap to row 0); 8 is inside.
        QTest::newRow("bottom edge") << QPoint(20, 49) << QList<int>{0, 4, 5, 5, 4} << QList<int>{100, 8, 7, 6, 5}
                                     << QPoint(19, 49);
    }
    void breedingAtTheEdgesNeverWraps()
    {
        QFETCH(QPoint, parent);
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, sizes);
        QFETCH(QPoint, child);
        Model m{RandomSource(1)};
        const std::uint8_t v = AddTestVirus(m, 0, 100, 0);
        m.Cell(parent.x(), parent.y()) = v;
        m.CopyFieldToNext();
        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] { BreedStep(m); });
        QCOMPARE(drawn, ToVector(sizes));
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        // Every cell is compared, so a child placed anywhere else shows. Cells are stored by x,
        // then y, so stepping down from (20, 49) without a bounds check would land on (21, 0).
        for (int x = 0; x < FieldSize; ++x)
            for (int y = 0; y < FieldSize; ++y) {
                const bool held = QPoint(x, y) == parent || QPoint(x, y) == child;
                QCOMPARE(m.Cell(x, y), held ? v : EmptyCell);
            }
    }

    void surroundedParentPlacesNoChild()
    {
        // In the corner, five directions leave the field and the other three cells are taken, so
        // the parent empties its bag and gives up.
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
        const std::vector<int> drawn = RunScripted(m, script, [&] { BreedStep(m); });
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
        // Swapping gives the earlier parent the later-added virus, which shows that position in
        // the visiting order decides, not the virus number.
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

        // Must follow the visiting order, x outside and y inside. Each occupied cell draws an r,
        // even at speed 0; the empty cell at (10, 10) draws nothing.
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
        const std::vector<int> drawn = RunScripted(m, script, [&] { BreedStep(m); });
        // If the second parent saw the first one's child, it would find its only free cell taken
        // and draw further directions, so this count also shows that both judge by the field as it
        // was before the phase.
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
        const std::vector<int> toxic = RunScripted(m, {0, 99, 99, 99, 99}, [&] { ToxicStep(m); });
        QCOMPARE(toxic, Repeated(100, 5));
        QCOMPARE(m.Cell(0, 1), EmptyCell);

        // A: score 0, eight directions, none occupied. X: score 4, dies.
        // P: score 0, direction 2 is X (still there), then seven empty ones.
        const std::vector<int> crowdingScript = Joined({{0}, FirstSlotEightTimes, {4}, {0, 1, 0}, Repeated(0, 7)});
        const std::vector<int> crowding = RunScripted(m, crowdingScript, [&] { VitalityStep(m); });
        // No 10 follows A's directions, which shows that the dead B no longer crowds it. P does
        // draw a 10 for X, since a death within the same phase is not yet seen.
        QCOMPARE(crowding, Joined({{5}, BagSizes, {5}, {5, 8, 10}, {7, 6, 5, 4, 3, 2, 1}}));
        QCOMPARE(m.Cell(30, 30), EmptyCell);

        // A never breeds; P takes direction 2, X's cell, first.
        const std::vector<int> breeding = RunScripted(m, {0, 0, 1}, [&] { BreedStep(m); });
        QCOMPARE(breeding, (std::vector<int>{100, 100, 8}));
        QCOMPARE(m.Cell(30, 30), p);
        QCOMPARE(m.Cell(0, 0), a);
        // What remains is A, P and P's child.
        QCOMPARE(int(std::count(m.Field.begin(), m.Field.end(), EmptyCell)), CellCount - 3);
    }

    void turnAllocatesNothing()
    {
        Model m{RandomSource(3)};
        // A separate source for the setup, so that it takes no draws from the model's own.
        RandomSource params(4);
        for (int i = 0; i < MaxViruses; ++i)
            AddTestVirus(m, params.Random(34), params.Random(34), params.Random(33));
        for (auto &cell : m.Field)
            cell = static_cast<std::uint8_t>(params.Random(MaxViruses));
        // Read only after the setup, which may allocate; from here to the comparison nothing but
        // the turns may run.
        const long before = allocations;
        for (int turn = 0; turn < 20; ++turn)
            m.PlayTurn();
        QCOMPARE(allocations - before, 0L);
        // Turns on an empty field would have little to do, so some cells must have lived through
        // all twenty.
        QVERIFY(std::count(m.Field.begin(), m.Field.end(), EmptyCell) < CellCount);
    }
};

QTEST_APPLESS_MAIN(PhasesTest)
#include "test_phases.moc"
