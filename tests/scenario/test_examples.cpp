/*
 * Reads the example scenarios that come with the program, applies them and plays one of them out.
 * One test checks the number of strains and the cells each strain starts with. The other plays the
 * duel from a fixed row of seeds and judges the tally of wins, so a change to the rules or to the
 * example can make it fail.
 */
#include <QTest>

#include "model/engine.h"
#include "scenario/scenario.h"

using namespace ormic;

namespace {

// ORMIC_EXAMPLES must be a string holding the directory of the examples, without needing a slash
// at its end.
std::string Example(const char *name)
{
    return std::string(ORMIC_EXAMPLES) + "/" + name;
}

std::vector<int> CellsPerStrain(const Model &m)
{
    std::vector<int> cells(m.VirusCount);
    // at() throws for a cell whose strain is not in the model's table, where plain indexing would
    // write outside the vector.
    for (const std::uint8_t c : m.Field)
        if (c != EmptyCell)
            ++cells.at(c);
    return cells;
}

// Plays turns as the window's tick does until a victory; the winner's index, or -1.
int PlayToVictory(Model &m, int limit)
{
    // Ends early on a victory or once no strain is alive; otherwise the limit stops a fight that
    // never settles. ApplyScenario sets Turn to 0, so the limit is the number of turns played.
    while (m.Turn < limit) {
        const CensusResult census = m.PlayTurn();
        if (census.Winner >= 0)
            return census.Winner;
        if (m.AliveCount == 0)
            return -1;
    }
    return -1;
}

} // namespace

class ExamplesTest : public QObject {
    Q_OBJECT

private slots:
    void everyExampleReadsAndApplies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("strains");
        QTest::addColumn<int>("cellsEach");
        QTest::newRow("duel") << "duel.json" << 2 << 3;
        QTest::newRow("three-way") << "three-way.json" << 3 << 36;
        QTest::newRow("hundred") << "hundred.json" << 100 << 5;
    }
    void everyExampleReadsAndApplies()
    {
        QFETCH(QString, name);
        QFETCH(int, strains);
        QFETCH(int, cellsEach);
        const Scenario s = ReadScenario(Example(qPrintable(name)));
        QCOMPARE(int(s.Viruses.size()), strains);
        // Two seeds, because the starting counts must not depend on where random cells happen to
        // land.
        for (const std::uint64_t seed : {1, 2}) {
            Model m{RandomSource(seed)};
            ApplyScenario(s, m, name.toStdString());
            QCOMPARE(int(m.VirusCount), strains);
            QCOMPARE(CellsPerStrain(m), std::vector<int>(strains, cellsEach));
        }
    }

    // Neither strain of the duel is sure to win, and most fights come to an
    // end, as players play it.
    void theDuelIsAFairFightToTheEnd()
    {
        const Scenario s = ReadScenario(Example("duel.json"));
        const int runs = 40;
        std::array<int, 2> wins{};
        for (std::uint64_t seed = 1; seed <= runs; ++seed) {
            Model m{RandomSource(seed), NewGames};
            ApplyScenario(s, m, "duel.json");
            const int winner = PlayToVictory(m, 4000);
            if (winner >= 0)
                ++wins[winner];
        }
        const QString tally = QStringLiteral("wins %1 : %2 of %3").arg(wins[0]).arg(wins[1]).arg(runs);
        // With 40 runs each strain needs at least 8 wins, and together they need 28 decided
        // fights. A tally of 8 : 20 passes, 7 : 33 fails here, and 10 : 10 fails the next check.
        QVERIFY2(wins[0] >= runs / 5 && wins[1] >= runs / 5, qPrintable(tally));
        QVERIFY2(wins[0] + wins[1] >= runs * 7 / 10, qPrintable(tally));
    }
};

QTEST_APPLESS_MAIN(ExamplesTest)
#include "test_examples.moc"
