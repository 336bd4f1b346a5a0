/*
 * Checks how scenarios are parsed, formatted, taken from a model and saved. Comparison helpers
 * look at two scenarios part by part, and Rich builds one that uses every part of the format. The
 * round trip ties the two directions together: formatted text is parsed and compared, then
 * formatted again. The saving test works in a temporary directory and also looks at what a failed
 * write leaves behind.
 */
#include <QTemporaryDir>
#include <QTest>

#include "model/colors.h"
#include "scenario/scenario.h"

#include <filesystem>
#include <sstream>

using namespace ormic;

namespace {

// The second strain has no colour and the second entry no size, so the defaults for both are
// tested as well.
const char *IssueExample = R"({
  "ormic": 1,
  "viruses": [
    {"toxic": 40, "speed": 30, "vitality": 30, "color": "Red"},
    {"toxic": 10, "speed": 20, "vitality": 70}
  ],
  "cells": [
    {"virus": 1, "x": 10, "y": 10, "size": 8},
    {"virus": 2, "x": 30, "y": 30},
    {"virus": 2, "random": 25}
  ]
})";

bool SameCells(const ScenarioCells &a, const ScenarioCells &b)
{
    // With equal indexes both variants hold the same kind, so the std::get calls below cannot
    // throw. A third kind of entry would need its own branch here, as whatever is not a square is
    // taken for a random entry.
    if (a.index() != b.index())
        return false;
    if (const auto *s = std::get_if<ScenarioSquare>(&a)) {
        const auto &t = std::get<ScenarioSquare>(b);
        return s->Virus == t.Virus && s->X == t.X && s->Y == t.Y && s->Size == t.Size;
    }
    const auto &r = std::get<ScenarioRandom>(a);
    const auto &q = std::get<ScenarioRandom>(b);
    return r.Virus == q.Virus && r.Count == q.Count;
}

// A failing QCOMPARE returns from this helper only: the test is marked as failed, but its caller
// goes on. The sizes are compared before the loops so that no index runs past the shorter list.
void CompareScenarios(const Scenario &a, const Scenario &b)
{
    QCOMPARE(a.Viruses.size(), b.Viruses.size());
    for (std::size_t i = 0; i < a.Viruses.size(); ++i) {
        QCOMPARE(a.Viruses[i].Toxic, b.Viruses[i].Toxic);
        QCOMPARE(a.Viruses[i].Speed, b.Viruses[i].Speed);
        QCOMPARE(a.Viruses[i].Vitality, b.Viruses[i].Vitality);
        QCOMPARE(a.Viruses[i].Color, b.Viruses[i].Color);
    }
    // Once both agree on having a field, checking one of them is enough before both are read.
    QCOMPARE(a.Field.has_value(), b.Field.has_value());
    if (a.Field)
        QVERIFY(*a.Field == *b.Field);
    QCOMPARE(a.Cells.size(), b.Cells.size());
    for (std::size_t i = 0; i < a.Cells.size(); ++i)
        QVERIFY(SameCells(a.Cells[i], b.Cells[i]));
}

// Every strain number, diagonals of distinct strains, so a transposed field shows.
Scenario Rich(int strains)
{
    Scenario s;
    // Speed is taken modulo what toxic leaves of 101, so the sum stays at or below 100: strain 50
    // gets 50 and 350 % 51 = 44, strain 99 gets 99 and 693 % 2 = 1. The colours step by 5 through
    // the 13, so strain 1 has colour 5 and not its default 1, and a lost colour would show.
    for (int i = 0; i < strains; ++i)
        s.Viruses.push_back({i % 101, (i * 7) % (101 - i % 101), 0, VirusColors[(i * 5) % 13].Value});
    TGrid field;
    field.fill(EmptyCell);
    // Column 1 is set at row 3 and column 17 at row 51 % 50 = 1. As 3 and 50 share no factor, each
    // column gets its own row.
    for (int x = 0; x < FieldSize; ++x)
        field[CellIndex(x, (x * 3) % FieldSize)] = static_cast<std::uint8_t>(x % strains);
    field[CellIndex(49, 0)] = static_cast<std::uint8_t>(strains - 1);
    s.Field = field;
    // These entries lie at the edges of what the format allows and are meant for reading and
    // writing only. ApplyScenario would refuse them, as 2500 random cells cannot fit on a field
    // that already holds some.
    s.Cells = {ScenarioSquare{0, 0, 0, 1}, ScenarioSquare{strains - 1, 49, 49, 256}, ScenarioRandom{strains / 2, 2500},
               ScenarioSquare{0, 47, 3, 12}};
    return s;
}

} // namespace

class ScenarioTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheDocumentedExample()
    {
        const Scenario s = ParseScenario(IssueExample, "example.json");
        QCOMPARE(s.Viruses.size(), std::size_t(2));
        QCOMPARE(s.Viruses[0].Toxic, 40);
        QCOMPARE(s.Viruses[0].Speed, 30);
        QCOMPARE(s.Viruses[0].Vitality, 30);
        QCOMPARE(s.Viruses[0].Color, TColor(0x0000FF));
        // Without a colour, strain 2 takes the list's second colour.
        QCOMPARE(s.Viruses[1].Color, VirusColors[1].Value);
        QVERIFY(!s.Field);
        QCOMPARE(s.Cells.size(), std::size_t(3));
        // The text counts strains, columns and rows from 1 and the scenario from 0, so virus 1 at
        // (10, 10) becomes 0 at (9, 9). Sizes and counts are taken as they are.
        QVERIFY(SameCells(s.Cells[0], ScenarioSquare{0, 9, 9, 8}));
        QVERIFY(SameCells(s.Cells[1], ScenarioSquare{1, 29, 29, 1}));
        QVERIFY(SameCells(s.Cells[2], ScenarioRandom{1, 25}));
    }

    void strainsWithoutColourTakeTheListInTurn()
    {
        std::string text = R"({"ormic": 1, "viruses": [)";
        // Thirty strains go through the 13 colours twice and on to the fifth: strains 13 and 26
        // take the first colour again.
        for (int i = 0; i < 30; ++i)
            text += std::string(i ? "," : "") + R"({"toxic": 0, "speed": 0, "vitality": 0})";
        const Scenario s = ParseScenario(text + "]}", "many.json");
        for (int i = 0; i < 30; ++i)
            QCOMPARE(s.Viruses[i].Color, VirusColors[i % 13].Value);
    }

    void fieldRowsAreRowsAndTheNumbersColumns()
    {
        std::string text = R"({"ormic": 1, "viruses": [{"toxic": 0, "speed": 0, "vitality": 0},
                               {"toxic": 0, "speed": 0, "vitality": 0}], "field": [)";
        for (int y = 0; y < FieldSize; ++y) {
            text += y ? ",[" : "[";
            for (int x = 0; x < FieldSize; ++x)
                text += std::string(x ? "," : "") + (y == 2 && x == 7 ? "2" : y == 0 && x == 49 ? "1" : "0");
            text += "]";
        }
        const Scenario s = ParseScenario(text + "]}", "field.json");
        QVERIFY(s.Field);
        for (int x = 0; x < FieldSize; ++x)
            for (int y = 0; y < FieldSize; ++y) {
                // The numbers are one higher than the stored strains: "2" is read as strain 1, "1"
                // as strain 0, and "0" as an empty cell.
                const std::uint8_t expected = x == 7 && y == 2 ? 1 : x == 49 && y == 0 ? 0 : EmptyCell;
                QCOMPARE((*s.Field)[CellIndex(x, y)], expected);
            }
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("strains");
        QTest::addColumn<bool>("withField");
        QTest::addColumn<bool>("withCells");
        QTest::newRow("one strain, all parts") << 1 << true << true;
        QTest::newRow("three strains, field only") << 3 << true << false;
        QTest::newRow("100 strains, cells only") << 100 << false << true;
        // With 13 strains Rich uses each of the 13 colours once, so every colour name is written
        // and read back.
        QTest::newRow("strains alone") << 13 << false << false;
    }
    void roundTrip()
    {
        QFETCH(int, strains);
        QFETCH(bool, withField);
        QFETCH(bool, withCells);
        Scenario s = Rich(strains);
        if (!withField)
            s.Field.reset();
        if (!withCells)
            s.Cells.clear();
        const std::string text = FormatScenario(s);
        CompareScenarios(ParseScenario(text, "round.json"), s);
        // Comparing the text as well shows that saving a scenario just read changes nothing in its
        // layout.
        QCOMPARE(FormatScenario(ParseScenario(text, "round.json")), text);
    }

    void fieldIsWrittenOneRowALine()
    {
        const std::string text = FormatScenario(Rich(3));
        std::istringstream lines(text);
        std::string line;
        int rows = 0;
        // Four spaces and a bracket pick out the field rows from the other lines of the text.
        while (std::getline(lines, line))
            if (line.rfind("    [", 0) == 0) {
                ++rows;
                // Fifty numbers need 49 commas, and each row but the last has one more after its
                // closing bracket. The row is counted first, so the last one is seen as number 50.
                QCOMPARE(std::count(line.begin(), line.end(), ','), 49 + (rows < FieldSize ? 1 : 0));
            }
        QCOMPARE(rows, FieldSize);
        // Row 0 ends with strain 3 at column 50, as placed at (49, 0).
        QVERIFY(text.find(", 3],\n") != std::string::npos);
    }

    void scenarioOfAModelHoldsItsStrainsAndField()
    {
        Model m{RandomSource(5)};
        const std::array<TColor, 2> palette{0x808000, 0xFF00FF};
        for (int i = 0; i < 3; ++i) {
            m.Viruses.emplace_back();
            m.AddVirus(palette);
        }
        // Moves five points out of the strain so that it differs from what AddVirus gave it; the
        // scenario must hold the model's present values.
        m.Viruses[1].Toxic -= 5;
        m.Viruses[1].PointsLeft += 5;
        // Neither cell lies on the diagonal, so a field copied with its axes swapped would differ.
        m.Cell(3, 4) = 2;
        m.Cell(0, 49) = 0;
        const Scenario s = ScenarioOf(m);
        QCOMPARE(s.Viruses.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.Viruses[i].Toxic, int(m.Viruses[i].Toxic));
            QCOMPARE(s.Viruses[i].Speed, int(m.Viruses[i].Speed));
            QCOMPARE(s.Viruses[i].Vitality, int(m.Viruses[i].Vitality));
            QCOMPARE(s.Viruses[i].Color, m.Viruses[i].Color);
        }
        QVERIFY(s.Field && *s.Field == m.Field);
        QVERIFY(s.Cells.empty());
    }

    void writeIsWholeOrNothing()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath(QStringLiteral("saved.json")).toStdString();
        const Scenario good = Rich(4);
        WriteScenario(path, good);
        CompareScenarios(ReadScenario(path), good);

        // A colour without a name cannot be written: the old file stays as it was.
        Scenario bad = good;
        // Colours are written by name, so one that is not in the list has no text form and must
        // stop the write.
        bad.Viruses[2].Color = 0x123456;
        try {
            WriteScenario(path, bad);
            QFAIL("an unnamed colour was written");
        } catch (const ScenarioError &e) {
            QCOMPARE(e.File(), path.string());
            QCOMPARE(e.Place(), std::string("viruses[2].color"));
        }
        CompareScenarios(ReadScenario(path), good);
        // The one entry is saved.json itself, so the failed write has left no partial or temporary
        // file beside it.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1);

        const std::filesystem::path nowhere = dir.filePath(QStringLiteral("no/such/dir/x.json")).toStdString();
        QVERIFY_THROWS_EXCEPTION(ScenarioError, WriteScenario(nowhere, good));
        // A missing directory is an error for the caller, and WriteScenario must not create it on
        // the way.
        QVERIFY(!std::filesystem::exists(nowhere.parent_path()));
    }
};

QTEST_APPLESS_MAIN(ScenarioTest)
#include "test_scenario.moc"
