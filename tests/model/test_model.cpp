/*
 * Checks the model's setup operations apart from any turn of play: dividing a hundred points into
 * three traits, adding viruses to the table, clearing or erasing cells, and the field's layout.
 * Each test builds its own Model on a fixed seed and sizes the virus table before adding to it.
 * Where exact values matter, the generator is given scripted draws and records the ranges asked
 * for. Field and NextField are separate grids, so the tests check which of them an operation
 * changes.
 */
#include <QTest>

#include "model/model.h"

using namespace ormic;

namespace {
const std::array<TColor, 3> Palette{0x000080, 0x008000, 0x008080};
}

class ModelTest : public QObject {
    Q_OBJECT

private slots:
    // Toxic is 70 * a / (a + b + c) rounded, Speed is 10 plus the same share for b, and Vitality
    // takes what is left of 100. For 1 1 0 that is 35, 10 + 35 = 45 and 20.
    void splitWorkedValues_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("toxic");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("vitality");
        QTest::newRow("1 1 0") << 1 << 1 << 0 << 35 << 45 << 20;
        QTest::newRow("1 2 1: 17.5 to even") << 1 << 2 << 1 << 18 << 45 << 37;
        QTest::newRow("3 0 1: 52.5 to even") << 3 << 0 << 1 << 52 << 10 << 38;
        QTest::newRow("10 10 10") << 10 << 10 << 10 << 23 << 33 << 44;
        QTest::newRow("0 0 1") << 0 << 0 << 1 << 0 << 10 << 90;
        QTest::newRow("99 0 0") << 99 << 0 << 0 << 70 << 10 << 20;
        // In exact arithmetic 70 * 3 / 12 is 17.5, which would round to the even 18 and give speed
        // 28. The expected 27 pins the floating-point result, so even reordering the arithmetic
        // can change a split.
        QTest::newRow("0 3 9: just below 17.5") << 0 << 3 << 9 << 0 << 27 << 73;
        // With a sum of zero there are no shares to take; the result must equal that of three
        // equal draws.
        QTest::newRow("all zero: even split") << 0 << 0 << 0 << 23 << 33 << 44;
    }
    void splitWorkedValues()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, toxic);
        QFETCH(int, speed);
        QFETCH(int, vitality);
        const Split s = SplitPoints(a, b, c);
        QCOMPARE(s.Toxic, toxic);
        QCOMPARE(s.Speed, speed);
        QCOMPARE(s.Vitality, vitality);
    }

    void splitKeepsItsRangesForEveryDraw()
    {
        for (int a = 0; a < 100; ++a)
            for (int b = 0; b < 100; ++b)
                for (int c = 0; c < 100; ++c) {
                    const Split s = SplitPoints(a, b, c);
                    // Vitality may reach 19, not just 20, which leaves room for both other parts
                    // being rounded up: 100 - 71 - 10.
                    if (s.Toxic < 0 || s.Toxic > 70 || s.Speed < 10 || s.Speed > 80 || s.Vitality < 19
                        || s.Vitality > 90 || s.Toxic + s.Speed + s.Vitality != 100)
                        QFAIL(qPrintable(QStringLiteral("draw %1 %2 %3 gives %4/%5/%6")
                                             .arg(a).arg(b).arg(c).arg(s.Toxic).arg(s.Speed).arg(s.Vitality)));
                }
    }

    void addVirusDrawsSplitThenColour()
    {
        Model m{RandomSource(1)};
        m.Turn = 7;
        m.Viruses.resize(1);
        // The first three values are the split 1 2 1, giving 18/45/37; the last picks Palette[2].
        m.Rng.Script({1, 2, 1, 2});
        std::vector<int> drawn;
        m.Rng.Record(&drawn);
        QCOMPARE(m.AddVirus(Palette), 1);
        m.Rng.Record(nullptr);
        // Record collects the range of each draw, not its result. An empty script and exactly four
        // ranges together show that nothing more was drawn.
        QCOMPARE(m.Rng.ScriptedLeft(), std::size_t{0});
        // Three parts of a hundred, then one colour of the palette's size.
        QCOMPARE(drawn, (std::vector<int>{100, 100, 100, int(Palette.size())}));
        const TVirus &v = m.Viruses[0];
        QCOMPARE(v.Toxic, 18);
        QCOMPARE(v.Speed, 45);
        QCOMPARE(v.Vitality, 37);
        QCOMPARE(v.Color, Palette[2]);
        QCOMPARE(v.PointsLeft, 0);
        QCOMPARE(v.Count, 0);
        QCOMPARE(v.MaxCount, 0);
        QCOMPARE(v.BornTurn, 7);
        QCOMPARE(v.DeathTurn, -1);
        QCOMPARE(v.WinTurn, -1);
        QCOMPARE(m.VirusCount, 1);
    }

    // VirusCount is still 0 here, so the add lands on record 0, and any planted value that
    // survived would show.
    void addVirusRewritesARecordLeftOver()
    {
        Model m{RandomSource(1)};
        m.Viruses.resize(1);
        m.Viruses[0].Count = 9;
        m.Viruses[0].DeathTurn = 3;
        m.Viruses[0].PointsLeft = 5;
        m.AddVirus(Palette);
        QCOMPARE(m.Viruses[0].Count, 0);
        QCOMPARE(m.Viruses[0].DeathTurn, -1);
        QCOMPARE(m.Viruses[0].PointsLeft, 0);
    }

    void hundredthVirusStaysBelowEmptyCell()
    {
        Model m{RandomSource(5)};
        m.Viruses.resize(MaxViruses);
        for (int i = 0; i < MaxViruses; ++i) {
            QCOMPARE(m.AddVirus(Palette), i + 1);
            const TVirus &v = m.Viruses[i];
            QCOMPARE(v.Toxic + v.Speed + v.Vitality + v.PointsLeft, 100);
        }
        QCOMPARE(int(m.VirusCount), 100);
        // Cells store zero-based indices, so the highest is 99 and must not collide with the empty
        // marker.
        QVERIFY(m.VirusCount - 1 < EmptyCell);
    }

    void clearFieldEmptiesBothGridsAndKeepsTheTable()
    {
        Model m{RandomSource(1)};
        m.Viruses.resize(2);
        m.AddVirus(Palette);
        m.AddVirus(Palette);
        m.Viruses[1] = {.Count = 4, .MaxCount = 6, .DeathTurn = 2, .WinTurn = 1};
        m.Cell(3, 4) = 0;
        m.NextField[CellIndex(9, 9)] = 1;
        const TVirus before = m.Viruses[1];
        m.ClearField();
        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(m.Field[i], EmptyCell);
            QCOMPARE(m.NextField[i], EmptyCell);
        }
        QCOMPARE(m.Viruses[1].Count, before.Count);
        QCOMPARE(m.Viruses[1].MaxCount, before.MaxCount);
        QCOMPARE(m.Viruses[1].DeathTurn, before.DeathTurn);
        QCOMPARE(m.Viruses[1].WinTurn, before.WinTurn);
    }

    void eraseVirusCellsTouchesOnlyThatVirus()
    {
        Model m{RandomSource(1)};
        // Cells repeat 0, 1, 2, empty; erasing 2 must leave 0, 1, empty, empty.
        for (int i = 0; i < CellCount; ++i)
            m.Field[i] = i % 4 == 3 ? EmptyCell : static_cast<std::uint8_t>(i % 4);
        m.CopyFieldToNext();
        const TGrid before = m.Field;
        m.EraseVirusCells(2);
        for (int i = 0; i < CellCount; ++i)
            QCOMPARE(m.Field[i], before[i] == 2 ? EmptyCell : before[i]);
        QVERIFY(m.NextField == before);  // untouched until the copy
        m.CopyFieldToNext();
        QVERIFY(m.NextField == m.Field);
    }

    void cellsAreColumnMajor()
    {
        Model m{RandomSource(1)};
        m.Cell(1, 2) = 7;
        // x selects the column of 50 cells: 1 * 50 + 2 = 52. Row-major order would give 101.
        QCOMPARE(m.Field[52], 7);
        QCOMPARE(CellIndex(49, 49), CellCount - 1);
    }
};

QTEST_APPLESS_MAIN(ModelTest)
#include "test_model.moc"
