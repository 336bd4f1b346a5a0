/*
 * Checks the census, the model's count of how many cells each virus holds and what follows from
 * it: who died out, who won, how many are alive, and the scales for the charts. The sequence test
 * runs several censuses on one model, because peaks, death turns and win turns carry over from one
 * to the next. The other tests fill the field by a pattern or by seeded draws and compare each
 * count with std::count, a separate reckoning. An empty virus table is the one case where no count
 * is made.
 */
#include <QTest>

#include <algorithm>

#include "model/model.h"

using namespace ormic;

namespace {

// One census: the cells each virus holds when it runs, at which turn, and
// what it must find.
struct Census {
    // Indexed by virus, so it needs one entry for each virus of the row, zeros included:
    // censusSequence reads it up to the row's virus count.
    QList<int> cells;
    int turn;
    // Only the viruses that died out since the census before, in ascending order; one already
    // reported is not listed again.
    QList<int> extinct;
    // The virus that wins at this very census, or -1. A lone survivor that has won before gives -1
    // too.
    int winner;
    int alive;
    // The largest count at this census, not the peak so far: a virus that goes from 5 cells to 2
    // brings it down to 2.
    int barScale;
};

// Lays out `cells[i]` cells of virus i from the last cell of the field
// backwards, three cells apart, so that both ends of the scan are used.
void SetCells(Model &m, const QList<int> &cells)
{
    // Cells left by the census before must go first, or they would be counted along with the new
    // ones.
    m.ClearField();
    // With counts {2, 3} on 2,500 cells, virus 0 gets cells 2499 and 2496, and virus 1 gets 2493,
    // 2490 and 2487. Nothing stops the position from going below zero, so the counts of one census
    // may add up to 834 at most.
    int position = CellCount - 1;
    for (int v = 0; v < cells.size(); ++v)
        for (int k = 0; k < cells[v]; ++k) {
            m.Field[position] = static_cast<std::uint8_t>(v);
            position -= 3;
        }
    m.CopyFieldToNext();
}

} // namespace

// Lets QFETCH carry a list of these through the test table. The macro specializes a template in
// the global namespace, so it has to stand outside the unnamed one.
Q_DECLARE_METATYPE(Census)

class CensusTest : public QObject {
    Q_OBJECT

private slots:
    void censusSequence_data()
    {
        QTest::addColumn<int>("viruses");
        QTest::addColumn<QList<Census>>("censuses");
        // This column and the two after it hold what each virus must show once the whole sequence
        // has run; a turn of -1 means it never happened.
        QTest::addColumn<QList<int>>("maxCount");
        QTest::addColumn<QList<int>>("deathTurn");
        QTest::addColumn<QList<int>>("winTurn");

        QTest::newRow("a lone virus wins at once, and only once")
            << 1 << QList<Census>{{{3}, 0, {}, 0, 1, 3}, {{5}, 1, {}, -1, 1, 5}, {{2}, 2, {}, -1, 1, 2}}
            << QList<int>{5} << QList<int>{-1} << QList<int>{0};
        // Viruses 0 and 2 never held a cell, so they neither count as extinct nor keep virus 1
        // from winning.
        QTest::newRow("the only seeded one of three wins")
            << 3 << QList<Census>{{{0, 4, 0}, 2, {}, 1, 1, 4}} << QList<int>{0, 4, 0} << QList<int>{-1, -1, -1}
            << QList<int>{-1, 2, -1};
        QTest::newRow("largest count anywhere in the table")
            << 3 << QList<Census>{{{1, 5, 2}, 0, {}, -1, 3, 5}} << QList<int>{1, 5, 2} << QList<int>{-1, -1, -1}
            << QList<int>{-1, -1, -1};
        QTest::newRow("two die out before the survivor wins, same turn")
            << 3 << QList<Census>{{{2, 3, 4}, 4, {}, -1, 3, 4}, {{0, 1, 0}, 5, {0, 2}, 1, 1, 1}}
            << QList<int>{2, 3, 4} << QList<int>{5, -1, 5} << QList<int>{-1, 5, -1};
        QTest::newRow("all die at once: no victory")
            << 2 << QList<Census>{{{1, 2}, 0, {}, -1, 2, 2}, {{0, 0}, 1, {0, 1}, -1, 0, 0}} << QList<int>{1, 2}
            << QList<int>{1, 1} << QList<int>{-1, -1};
        // Virus 1 died out before the clear, virus 3 never held a cell.
        QTest::newRow("a cleared field: every holder extinct, no victory")
            << 4
            << QList<Census>{{{1, 1, 1, 0}, 0, {}, -1, 3, 1},
                             {{1, 0, 1, 0}, 1, {1}, -1, 2, 1},
                             {{0, 0, 0, 0}, 2, {0, 2}, -1, 0, 0}}
            << QList<int>{1, 1, 1, 0} << QList<int>{2, 1, 2, -1} << QList<int>{-1, -1, -1, -1};
        // Virus 1's cells were seeded and died within one turn.
        QTest::newRow("cells gone before any census: not extinct")
            << 2 << QList<Census>{{{3, 0}, 0, {}, 0, 1, 3}, {{3, 0}, 1, {}, -1, 1, 3}} << QList<int>{3, 0}
            << QList<int>{-1, -1} << QList<int>{0, -1};
        // Virus 0 wins alone on turn 1, meets a rival on turn 2 and is gone on turn 3. Its win
        // turn stays 1 beside a death turn of 3, and virus 1 wins on turn 3 in its own right.
        QTest::newRow("a victor dies out, keeps its turn, and the next one wins")
            << 2 << QList<Census>{{{2, 0}, 1, {}, 0, 1, 2}, {{2, 3}, 2, {}, -1, 2, 3}, {{0, 3}, 3, {0}, 1, 1, 3}}
            << QList<int>{2, 3} << QList<int>{3, -1} << QList<int>{1, 3};
        // The third census, on turn 8, finds the virus still gone: it reports nothing and leaves
        // the death turn at 7.
        QTest::newRow("the victor dying out last: extinct, no new victory")
            << 1 << QList<Census>{{{2}, 0, {}, 0, 1, 2}, {{0}, 7, {0}, -1, 0, 0}, {{0}, 8, {}, -1, 0, 0}}
            << QList<int>{2} << QList<int>{7} << QList<int>{0};
    }
    void censusSequence()
    {
        QFETCH(int, viruses);
        QFETCH(QList<Census>, censuses);
        QFETCH(QList<int>, maxCount);
        QFETCH(QList<int>, deathTurn);
        QFETCH(QList<int>, winTurn);
        Model m{RandomSource(1)};
        m.Viruses.resize(viruses);
        // The count is kept apart from the table's size, so the two have to be set together.
        m.VirusCount = static_cast<std::uint8_t>(viruses);

        for (const Census &c : censuses) {
            SetCells(m, c.cells);
            // A copy to compare with afterwards: the census may only read the field, never change
            // it.
            const auto field = m.Field;
            m.Turn = c.turn;
            const CensusResult r = m.CountViruses();
            QVERIFY(r.Counted);
            const auto extinct = r.Extinctions();
            QCOMPARE(QList<int>(extinct.begin(), extinct.end()), c.extinct);
            QCOMPARE(r.Winner, c.winner);
            QCOMPARE(m.AliveCount, c.alive);
            QCOMPARE(r.BarScale, c.barScale);
            // Unlike the bar scale, this one does not follow the counts; it is the whole field at
            // every census.
            QCOMPARE(r.HistoryScale, CellCount);
            for (int v = 0; v < viruses; ++v)
                QCOMPARE(m.Viruses[v].Count, c.cells[v]);
            QCOMPARE(m.Field, field);
            QCOMPARE(m.Turn, c.turn);
        }
        for (int v = 0; v < viruses; ++v) {
            QCOMPARE(m.Viruses[v].MaxCount, maxCount[v]);
            QCOMPARE(m.Viruses[v].DeathTurn, deathTurn[v]);
            QCOMPARE(m.Viruses[v].WinTurn, winTurn[v]);
        }
    }

    void countsEveryCellOfTheField()
    {
        Model m{RandomSource(1)};
        m.Viruses.resize(MaxViruses);
        m.VirusCount = MaxViruses;
        // Every fifth cell is empty, and since 100 divides by 5, viruses 4, 9 and so on up to 99
        // get no cell. The other 80 share 2,000 cells, 25 each.
        for (int i = 0; i < CellCount; ++i)
            m.Field[i] = i % 5 == 4 ? EmptyCell : static_cast<std::uint8_t>(i % MaxViruses);
        const CensusResult r = m.CountViruses();
        int total = 0;
        for (int v = 0; v < MaxViruses; ++v) {
            const int expected = int(std::count(m.Field.begin(), m.Field.end(), v));
            QCOMPARE(m.Viruses[v].Count, expected);
            total += expected;
        }
        // Holds only if empty cells are not credited to some virus.
        QCOMPARE(total, CellCount - CellCount / 5);
        QCOMPARE(m.AliveCount, 80);
        QCOMPARE(r.BarScale, 25);
    }

    // A few strains are counted one by one, more with a histogram: either
    // way every strain's count is the plain count, up to the field's full
    // 2,500 cells of one strain, and the census names its turn.
    void countsMatchAPlainCountForAnyNumberOfStrains_data()
    {
        QTest::addColumn<int>("strains");
        QTest::addColumn<int>("density");
        // Density 0 gives a field with no holder, and 100 one with no empty cell; with a single
        // strain the latter is the full 2,500.
        for (const int strains : {1, 2, 7, 8, 9, 16, MaxViruses})
            for (const int density : {0, 3, 50, 100})
                QTest::addRow("%d strains, %d%% held", strains, density) << strains << density;
    }
    void countsMatchAPlainCountForAnyNumberOfStrains()
    {
        QFETCH(int, strains);
        QFETCH(int, density);
        Model m{RandomSource(1)};
        m.Viruses.resize(static_cast<std::size_t>(strains));
        m.VirusCount = static_cast<std::uint8_t>(strains);
        // Each row has its own seed, the same on every run: 16 strains at 50% give 16050.
        RandomSource random(static_cast<std::uint64_t>(strains * 1000 + density));
        // An even first draw gives the cell to strain 0 and an odd one draws again among all, so
        // strain 0 expects at least half of the held cells. On a full field that is some 1,250,
        // far more than a byte could count.
        for (auto &cell : m.Field)
            cell = random.Random(100) < density ? static_cast<std::uint8_t>(random.Random(strains) % 2 == 0 ? 0 : random.Random(strains))
                                                : EmptyCell;
        m.Turn = 41;
        const CensusResult r = m.CountViruses();
        QCOMPARE(r.Turn, 41);
        for (int v = 0; v < strains; ++v)
            QCOMPARE(m.Viruses[static_cast<std::size_t>(v)].Count, int(std::count(m.Field.begin(), m.Field.end(), v)));
    }

    void emptyTableChangesNothing()
    {
        Model m{RandomSource(1)};
        // Counting an empty table would give 0 alive, so a 3 that survives shows that the census
        // left the model alone.
        m.AliveCount = 3;
        m.Turn = 9;
        const CensusResult r = m.CountViruses();
        QVERIFY(!r.Counted);
        QCOMPARE(r.BarScale, 0);
        QCOMPARE(r.HistoryScale, 0);
        QCOMPARE(r.ExtinctCount, 0);
        QCOMPARE(r.Winner, -1);
        QCOMPARE(m.AliveCount, 3);
        QCOMPARE(m.Turn, 9);
    }
};

// No application object is created; the model is tested without one.
QTEST_APPLESS_MAIN(CensusTest)
#include "test_census.moc"
