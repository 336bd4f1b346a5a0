/*
 * Checks what ApplyScenario leaves behind in a Model: its strains, counters, cells and random
 * state. The tests build a Scenario in code, apply it to a Model and read the model's members
 * back. A refused scenario is caught as a ScenarioError, and the model must then still hold what
 * it held before the call. Fixed seeds and scripted draws keep the random placements repeatable.
 */
#include <QTest>

#include "model/colors.h"
#include "scenario/scenario.h"

using namespace ormic;

namespace {

// The three parameters add up to at least 60 and at most 79, within the limit of 100, so a
// scenario from here is valid until a test breaks it. Strain 0 gets 10 + 20 + 30 = 60, strain 19
// gets 29 + 20 + 30 = 79, and strain 20 starts again at 60.
Scenario Strains(int n)
{
    Scenario s;
    for (int i = 0; i < n; ++i)
        s.Viruses.push_back({10 + i % 20, 20, 30, VirusColors[i % 13].Value});
    return s;
}

// The strain is counted from 0, as the model stores it, not from 1 as the JSON text numbers it.
int CellsOf(const Model &m, int virus)
{
    return static_cast<int>(std::count(m.Field.begin(), m.Field.end(), static_cast<std::uint8_t>(virus)));
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot of the same name, which then runs once per row.
class ApplyTest : public QObject {
    Q_OBJECT

private slots:
    void strainsReplaceTheTable()
    {
        Model m{RandomSource(1)};
        const std::array<TColor, 1> palette{0x008000};
        // The model is filled with old strains, counters and a cell first; on a fresh model the
        // checks below could pass without ApplyScenario resetting anything.
        for (int i = 0; i < 5; ++i) {
            m.Viruses.emplace_back();
            m.AddVirus(palette);
        }
        m.Turn = 77;
        m.AliveCount = 5;
        m.Viruses[0].Count = 12;
        // Strain 4 exists now but not among the two strains of the scenario, so a cell left over
        // would point past the new table.
        m.Cell(1, 1) = 4;
        Scenario s = Strains(2);
        s.Viruses[1] = {40, 30, 20, 0x800080};
        ApplyScenario(s, m, "s.json");
        QCOMPARE(int(m.VirusCount), 2);
        QCOMPARE(m.Viruses.size(), std::size_t(2));
        QCOMPARE(m.Turn, 0);
        QCOMPARE(m.AliveCount, 0);
        const TVirus &v = m.Viruses[1];
        QCOMPARE(v.Color, TColor(0x800080));
        QCOMPARE(int(v.Toxic), 40);
        QCOMPARE(int(v.Speed), 30);
        QCOMPARE(int(v.Vitality), 20);
        // What the parameters leave of 100: 40 + 30 + 20 = 90 leaves 10 here, and strain 0 with 10
        // + 20 + 30 = 60 leaves 40.
        QCOMPARE(v.PointsLeft, 10);
        QCOMPARE(m.Viruses[0].PointsLeft, 40);
        for (const TVirus &w : m.Viruses) {
            QCOMPARE(w.Count, 0);
            QCOMPARE(w.MaxCount, 0);
            QCOMPARE(w.BornTurn, 0);
            QCOMPARE(w.DeathTurn, -1);
            QCOMPARE(w.WinTurn, -1);
        }
        // The scenario has neither a field nor cell entries, so the whole field must be empty, the
        // old cell at (1, 1) included.
        QVERIFY(std::all_of(m.Field.begin(), m.Field.end(), [](std::uint8_t c) { return c == EmptyCell; }));
        QVERIFY(m.NextField == m.Field);
    }

    // The square covers columns x ... x+size-1 and rows y ... y+size-1 where
    // they lie on the field, as the brush seeds them.
    void squaresClipAsTheBrush_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cells");
        QTest::newRow("one cell") << 0 << 0 << 1 << 1;
        QTest::newRow("inside") << 10 << 20 << 8 << 64;
        // Columns 48 and 49 remain of three, with rows 10 to 12 whole: 2 * 3 = 6.
        QTest::newRow("over the right edge") << 48 << 10 << 3 << 6;
        QTest::newRow("over the bottom edge") << 7 << 49 << 2 << 2;
        // Columns 45 to 49 and rows 46 to 49 remain: 5 * 4 = 20.
        QTest::newRow("over the corner") << 45 << 46 << 10 << 20;
        QTest::newRow("256 from the corner") << 0 << 0 << 256 << 2500;
        QTest::newRow("256 from the middle") << 25 << 30 << 256 << 25 * 20;
    }
    void squaresClipAsTheBrush()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, size);
        QFETCH(int, cells);
        Model m{RandomSource(1)};
        Scenario s = Strains(1);
        s.Cells = {ScenarioSquare{0, x, y, size}};
        ApplyScenario(s, m, "s.json");
        QCOMPARE(CellsOf(m, 0), cells);
        // The total alone would also fit a square of the right size in the wrong place, so each
        // cell is checked against the unclipped bounds.
        for (int cx = 0; cx < FieldSize; ++cx)
            for (int cy = 0; cy < FieldSize; ++cy) {
                const bool inside = cx >= x && cx < x + size && cy >= y && cy < y + size;
                QCOMPARE(m.Cell(cx, cy), inside ? std::uint8_t(0) : EmptyCell);
            }
    }

    void fieldFirstThenEntriesLaterOverEarlier()
    {
        Model m{RandomSource(1)};
        Scenario s = Strains(3);
        TGrid field;
        field.fill(EmptyCell);
        // (0, 0) and (49, 49) lie outside both squares and must survive; (5, 5) lies inside the
        // first and must be overwritten.
        field[CellIndex(0, 0)] = 2;
        field[CellIndex(5, 5)] = 2;
        field[CellIndex(49, 49)] = 1;
        s.Field = field;
        s.Cells = {ScenarioSquare{0, 4, 4, 3}, ScenarioSquare{1, 5, 4, 1}};
        ApplyScenario(s, m, "s.json");
        QCOMPARE(m.Cell(0, 0), std::uint8_t(2));
        QCOMPARE(m.Cell(49, 49), std::uint8_t(1));
        QCOMPARE(m.Cell(5, 5), std::uint8_t(0));  // the square over the field
        QCOMPARE(m.Cell(5, 4), std::uint8_t(1));  // the later square over the earlier
        // The first square covers 3 * 3 = 9 cells, and the second takes one of them back.
        QCOMPARE(CellsOf(m, 0), 8);
        QVERIFY(m.NextField == m.Field);
    }

    // The documented draw: the empty cells in scan order, each draw k of
    // Random(remaining) taking the k-th, the last listed cell moving into its place.
    void randomCellsFollowTheDocumentedDraw()
    {
        Model m{RandomSource(1)};
        Scenario s = Strains(2);
        TGrid field;
        field.fill(0);
        // Just four cells are empty, given in scan order: x is the outer loop and y the inner, so
        // (0, 3) comes before (2, 0).
        for (const int cell : {CellIndex(0, 3), CellIndex(2, 0), CellIndex(7, 9), CellIndex(49, 49)})
            field[cell] = EmptyCell;
        s.Field = field;
        s.Cells = {ScenarioRandom{1, 3}};
        std::vector<int> draws;
        // Script supplies the results of the draws, while Record collects the bound each draw was
        // asked for. The bounds 4, 3, 2 show that the list shrinks by one per placed cell.
        m.Rng.Script({0, 2, 0});
        m.Rng.Record(&draws);
        ApplyScenario(s, m, "s.json");
        m.Rng.Record(nullptr);
        // Listed (0,3) (2,0) (7,9) (49,49): 0 takes (0,3), (49,49) moves in;
        // then of (49,49) (2,0) (7,9), 2 takes (7,9); then 0 takes (49,49).
        QCOMPARE(draws, (std::vector<int>{4, 3, 2}));
        QCOMPARE(m.Cell(0, 3), std::uint8_t(1));
        QCOMPARE(m.Cell(7, 9), std::uint8_t(1));
        QCOMPARE(m.Cell(49, 49), std::uint8_t(1));
        QCOMPARE(m.Cell(2, 0), EmptyCell);
        QVERIFY(m.NextField == m.Field);
    }

    void randomCellsOnlyOnEmptyCellsAndReplayedBySeed()
    {
        // The first square leaves 2500 - 900 = 1600 cells empty, exactly what the two random
        // entries ask for together. The last square comes after them and so may cover random
        // cells.
        Scenario s = Strains(3);
        s.Cells = {ScenarioSquare{0, 0, 0, 30}, ScenarioRandom{1, 600}, ScenarioRandom{2, 1000},
                   ScenarioSquare{0, 40, 40, 5}};
        Model a{RandomSource(42)};
        Model b{RandomSource(42)};
        Model c{RandomSource(43)};
        ApplyScenario(s, a, "s.json");
        ApplyScenario(s, b, "s.json");
        ApplyScenario(s, c, "s.json");
        QVERIFY(a.Field == b.Field);
        QVERIFY(a.Field != c.Field);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y)
                QCOMPARE(a.Cell(x, y), std::uint8_t(0));
        // 600 and 1000 random cells fill the 1600 empty ones; the last square then covers 25 of them.
        QCOMPARE(CellsOf(a, 0), 925);
        QCOMPARE(CellsOf(a, 1) + CellsOf(a, 2), 1575);
        // The last square covers 25 cells, so even if it hit one strain alone, 600 - 25 = 575 or
        // 1000 - 25 = 975 would remain. The bounds therefore hold for every seed.
        QVERIFY(CellsOf(a, 1) > 550 && CellsOf(a, 2) > 950);
        // Equal next draws show that both generators also stand at the same point after the
        // placement.
        QCOMPARE(a.Rng.Random(1000000), b.Rng.Random(1000000));
    }

    void tooFewEmptyCellsLeavesTheModelAlone()
    {
        Scenario s = Strains(2);
        // The square leaves 2500 - 1600 = 900 empty cells and the first random entry would leave
        // 400, one fewer than the last entry asks for. The shortage thus shows only when the
        // earlier entries are counted in.
        s.Cells = {ScenarioSquare{0, 0, 0, 40}, ScenarioRandom{1, 500}, ScenarioRandom{0, 401}};
        Model m{RandomSource(9)};
        Model untouched{RandomSource(9)};
        const std::array<TColor, 1> palette{0x008000};
        // Both models share a seed and go through the same steps, so the second one shows what the
        // first must look like after the refusal.
        for (Model *model : {&m, &untouched}) {
            model->Viruses.emplace_back();
            model->AddVirus(palette);
            model->Cell(3, 3) = 0;
            model->CopyFieldToNext();
            model->Turn = 12;
        }
        try {
            ApplyScenario(s, m, "few.json");
            QFAIL("too many random cells were placed");
        } catch (const ScenarioError &e) {
            QCOMPARE(e.File(), std::string("few.json"));
            QCOMPARE(e.Place(), std::string("cells[2].random"));
            QCOMPARE(e.What(), std::string("asks for 401 random cells, but only 400 cells are empty"));
        }
        QVERIFY(m.Field == untouched.Field);
        QVERIFY(m.NextField == untouched.NextField);
        QCOMPARE(int(m.VirusCount), 1);
        QCOMPARE(m.Viruses.size(), std::size_t(1));
        QCOMPARE(m.Turn, 12);
        // The refused call must not use up draws either, or a later game from the same seed would
        // run differently.
        QCOMPARE(m.Rng.Random(1000000), untouched.Rng.Random(1000000));
    }

    void exactlyAsManyAsEmptyFillsTheField()
    {
        Scenario s = Strains(2);
        // The boundary next to the refused case: 2500 - 100 = 2400 empty cells, and a request for
        // all of them is accepted.
        s.Cells = {ScenarioSquare{0, 0, 0, 10}, ScenarioRandom{1, 2400}};
        Model m{RandomSource(3)};
        ApplyScenario(s, m, "full.json");
        QCOMPARE(CellsOf(m, 0), 100);
        QCOMPARE(CellsOf(m, 1), 2400);
    }

    void scenariosBuiltInCodeAreChecked_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("place");
        QTest::newRow("no strain") << 0 << "viruses";
        QTest::newRow("sum above 100") << 1 << "viruses[1]";
        QTest::newRow("field holds a missing strain") << 2 << "field";
        QTest::newRow("square of a missing strain") << 3 << "cells[0]";
        QTest::newRow("negative random count") << 4 << "cells[0]";
    }
    void scenariosBuiltInCodeAreChecked()
    {
        QFETCH(int, fault);
        QFETCH(QString, place);
        Scenario s = Strains(2);
        TGrid field;
        field.fill(EmptyCell);
        switch (fault) {
        case 0: s.Viruses.clear(); break;
        // Strain 1 has toxic 11 and speed 20, so 71 brings the sum to 102 although each parameter
        // is in range by itself.
        case 1: s.Viruses[1].Vitality = 71; break;
        // Strains here count from 0, so with two of them the value 2 is the first that names none.
        case 2: field[7] = 2; s.Field = field; break;
        case 3: s.Cells = {ScenarioSquare{5, 0, 0, 1}}; break;
        case 4: s.Cells = {ScenarioRandom{0, -1}}; break;
        }
        Model m{RandomSource(3)};
        m.Turn = 4;
        try {
            ApplyScenario(s, m, "code");
            QFAIL("a broken scenario was applied");
        } catch (const ScenarioError &e) {
            QCOMPARE(QString::fromStdString(e.Place()), place);
        }
        // An unchanged turn shows that the scenario was refused before the model was reset.
        QCOMPARE(m.Turn, 4);
    }
};

// Runs the slots without creating an application object. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(ApplyTest)
#include "test_apply.moc"
