/*
 * Pins down the random draws behind a turn: how a bag hands out the eight directions, when one
 * virus poisons another, and in what order the cells of the field attack. The scripted tests queue
 * fixed values through RunScripted, run a rule or a whole step in the lambda, and get back the
 * upper bounds that the rule asked for, not the values it drew. Comparing those bounds or their
 * number with the script shows how many draws were made. The other tests use a seeded generator
 * and look at sets of results or at frequencies.
 */
#include <QPoint>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "support/turnhelpers.h"

using namespace ormic;
using namespace ormic::test;

class TurnTest : public QObject {
    Q_OBJECT

private slots:
    void bagGivesEveryDirectionOnceThenNothing()
    {
        RandomSource random(7);
        rules::DirectionBag bag;
        // One bag serves all the rounds, so from the second round on Fill works on a bag that was
        // emptied to nothing.
        for (int round = 0; round < 200; ++round) {
            bag.Fill();
            std::vector<int> got;
            for (int i = 0; i < 8; ++i)
                got.push_back(bag.Take(random));
            // The order of the takes is random, so the result is sorted first; equality with 1 to
            // 8 then rules out both a missing direction and a repeated one.
            std::sort(got.begin(), got.end());
            QCOMPARE(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

            std::vector<int> drawn;
            // From here the generator notes its draws in `drawn`. An empty bag has to answer -1
            // without asking for a number, since one extra draw would shift all later values of
            // the sequence.
            random.Record(&drawn);
            QCOMPARE(bag.Take(random), -1);
            QCOMPARE(bag.Take(random), -1);
            // The generator outlives `drawn`, which ends with this round, so the recording is
            // switched off before that.
            random.Record(nullptr);
            QVERIFY(drawn.empty());
            QCOMPARE(bag.Left(), 0);
        }
    }

    void bagRefillsOnReset()
    {
        Model m{RandomSource(1)};
        rules::DirectionBag bag;
        bag.Take(m.Rng);
        bag.Take(m.Rng);
        // Two takes leave six directions in the bag. After Fill the next take has to draw from
        // eight again: the recorded bound is 8, and the scripted value 7, counted from 0, picks
        // the eighth slot, which holds direction 8. Seven are left afterwards.
        const std::vector<int> drawn = RunScripted(m, {7}, [&] {
            bag.Fill();
            QCOMPARE(bag.Take(m.Rng), 8);
        });
        QCOMPARE(drawn, std::vector<int>{8});
        QCOMPARE(bag.Left(), 7);
    }

    void bagMovesLastDirectionIntoDrawnSlot_data()
    {
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("directions");
        QTest::newRow("always slot 1") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{1, 8, 7, 6, 5, 4, 3, 2};
        QTest::newRow("always the last slot") << QList<int>{7, 6, 5, 4, 3, 2, 1, 0}
                                              << QList<int>{8, 7, 6, 5, 4, 3, 2, 1};
        // Traced: 2 takes direction 3 and 8 moves into its slot, leaving 1 2 8 4 5 6 7; 0 takes 1
        // and 7 moves in, leaving 7 2 8 4 5 6; 5 takes 6, the last slot, so nothing moves; 1 takes
        // 2 and 5 moves in, leaving 7 5 8 4; then 4, 7, 5 and 8 follow.
        QTest::newRow("mixed") << QList<int>{2, 0, 5, 1, 3, 0, 1, 0} << QList<int>{3, 1, 6, 2, 4, 7, 5, 8};
    }
    void bagMovesLastDirectionIntoDrawnSlot()
    {
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, directions);
        Model m{RandomSource(1)};
        QList<int> got;
        // The bag is used without a call to Fill: a new one already holds directions 1 to 8 in
        // order.
        rules::DirectionBag bag;
        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] {
            for (int i = 0; i < 8; ++i)
                got.push_back(bag.Take(m.Rng));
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
        // The two draws of an attack that gets through. The first value, 0, passes for any
        // toxicity from 0 up; the second decides against vitality 0, where 99 kills and 0 spares.
        const QList<int> kill{0, 99};
        const QList<int> spare{0, 0};
        // The attacker is scanned first and uses six values for directions 4, 5 and 6: right dies,
        // the diagonal is spared, below dies. The three neighbours then attack back with a single
        // failing 99 each, the two killed ones included.
        QTest::newRow("corner 0,0: 4 5 6") << QPoint(0, 0) << kill + spare + kill + QList<int>{99, 99, 99}
                                           << QList<QPoint>{{1, 0}, {0, 1}};
        QTest::newRow("corner 49,49: 1 2 8") << QPoint(49, 49) << QList<int>{99, 99, 99} + kill + spare + kill
                                             << QList<QPoint>{{48, 48}, {48, 49}};
        // The scan runs down each column before going to the next x. So (9,0) and (9,1) draw
        // before the attacker, and (10,1), (11,0) and (11,1) after it.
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
        // All eight directions exist here: 1 is up and to the left, and the numbers go on
        // clockwise with y pointing down. The odd ones are killed, so the four corners of the
        // block die and the four straight neighbours live.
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
        // The first number is the toxicity. At 100 each first draw of 0 to 99 passes; at 0, as for
        // `b`, only a 0 would, so the scripted 99 fails.
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        const std::uint8_t b = AddTestVirus(m, 0, 0, 0);
        FillField(m, b);
        m.Cell(attacker.x(), attacker.y()) = a;

        const std::vector<int> drawn = RunScripted(m, ToVector(script), [&] { ToxicStep(m); });
        // Cells whose neighbours are all of their own virus must not draw, so the script covers
        // the attacker and its neighbours and nothing else on the field.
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
        // An attack succeeds when r1 <= toxic and then kills when r2 > vitality. The second number
        // is drawn only after a success, which is why the failing rows have a script of one value.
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
        bool kills = false;
        const std::vector<int> drawn =
            RunScripted(m, ToVector(script), [&] { kills = rules::Attack(m.Rng, toxic, vitality); });
        // Each draw asks for a number below 100, and their count has to equal the length of the
        // script, so a failed attack that still drew r2 would be caught here.
        QCOMPARE(drawn, Repeated(100, int(script.size())));
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        QCOMPARE(kills, dies);
    }

    void poisonOdds_data()
    {
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("vitality");
        QTest::addColumn<double>("success");
        QTest::addColumn<double>("kill");
        // With draws of 0 to 99 the success rate is (toxic + 1) / 100, at most 1, and the kill
        // rate after a success is (99 - vitality) / 100, at least 0. Toxic 0 gives 0.01, and
        // vitality 0 gives 0.99.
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
        RandomSource random(2024);
        const int trials = 100000;
        int successes = 0;
        int kills = 0;
        std::vector<int> drawn;
        random.Record(&drawn);
        for (int i = 0; i < trials; ++i) {
            drawn.clear();
            kills += rules::Attack(random, toxic, vitality);
            // Attack returns only whether it killed, so a success is recognised by its second
            // draw. That needs `drawn` cleared before each attack.
            successes += drawn.size() == 2;
        }
        random.Record(nullptr);
        // Five standard deviations of a binomial count; exact where p is 0 or 1.
        const auto near = [](int count, int n, double p) {
            // For 100000 trials at p = 0.01 the count may be off by about 157 from 1000.
            return std::abs(count - n * p) <= 5 * std::sqrt(n * p * (1 - p));
        };
        QVERIFY2(near(successes, trials, success), qPrintable(QString::number(successes)));
        // Kills are measured against the attacks that succeeded, not against all trials.
        QVERIFY2(near(kills, successes, kill), qPrintable(QString::number(kills)));
    }

    void sameVirusDrawsNothing()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        FillField(m, a);
        // With an empty script and one virus everywhere, neither form of poisoning may ask for a
        // number or change a cell.
        const std::vector<int> drawn = RunScripted(m, {}, [&] {
            rules::PlainPoison(m);
            ToxicStep(m);
        });
        QVERIFY(drawn.empty());
        QVERIFY(std::all_of(m.Field.begin(), m.Field.end(), [a](std::uint8_t c) { return c == a; }));
    }

    // The first attack kills, the second succeeds but spares: a kill is
    // not undone by a later attack that spares.
    void aCellKilledOnceStaysDead()
    {
        Model m{RandomSource(1)};
        const std::uint8_t victim = AddTestVirus(m, 0, 50, 50);
        const std::uint8_t left = AddTestVirus(m, 50, 0, 50);
        const std::uint8_t right = AddTestVirus(m, 50, 0, 50);
        m.Cell(9, 10) = left;
        m.Cell(10, 10) = victim;
        m.Cell(11, 10) = right;
        m.CopyFieldToNext();
        // (9,10) kills; the victim's attacks on (11,10) and (9,10) fail;
        // (11,10) succeeds and spares.
        const std::vector<int> drawn = RunScripted(m, {0, 99, 99, 99, 0, 0}, [&] { ToxicStep(m); });
        QCOMPARE(drawn, Repeated(100, 6));
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        QCOMPARE(m.Cell(10, 10), EmptyCell);
        QCOMPARE(m.Cell(9, 10), left);
        QCOMPARE(m.Cell(11, 10), right);
    }

    void killedCellStillAttacksInTheSamePhase()
    {
        Model m{RandomSource(1)};
        const std::uint8_t a = AddTestVirus(m, 100, 0, 0);
        const std::uint8_t b = AddTestVirus(m, 100, 0, 0);
        m.Cell(0, 0) = a;
        m.Cell(0, 1) = b;
        // (0,0) is scanned first and kills (0,1), which still makes its own attack with the second
        // pair and kills (0,0). If deaths took effect at once, only two values would be used.
        const std::vector<int> drawn = RunScripted(m, {0, 99, 0, 99}, [&] { ToxicStep(m); });
        QCOMPARE(drawn.size(), std::size_t{4});
        QCOMPARE(m.Cell(0, 0), EmptyCell);
        QCOMPARE(m.Cell(0, 1), EmptyCell);
    }

    // The cell under test has eight neighbours of a virus with vitality 0;
    // each of those draws only its Random(5) = 4 and dies, but all of them
    // still count as occupied for the cell. Bag draws of 0 take directions
    // 1, 8, 7, ... and every one of them is occupied.
};

// No application object is created, as the tests only compute. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TurnTest)
#include "test_turn.moc"
