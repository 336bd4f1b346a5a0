#include <QTest>

#include "plots/arenapictures.h"
#include "arena/sweep.h"

using namespace ormic;

class SweepPictureTest : public QObject {
    Q_OBJECT

private slots:
    // Two splits whose win rates round to one double: the first has the
    // higher lower bound, the second the higher rate, by one part in 10^16.
    // The table ranks by the exact rate; the picture must star that split.
    void theStarIsTheTablesFirst()
    {
        const SweepRow rounded{{10, 10, 80}, 100'000'000, 98'999'999, 40.0};
        const SweepRow higher{{20, 10, 70}, 99'000'001, 98'010'000, 40.0};
        QCOMPARE(rounded.WinRate(), higher.WinRate());
        QVERIFY(rounded.WinInterval().Low > higher.WinInterval().Low);

        const std::vector<SweepRow> rows{rounded, higher};
        QCOMPARE(RankRows(rows).front(), std::size_t{1});
        QCOMPARE(SweepPictureOf(SweepSettings{}, rows).Best, std::optional<std::size_t>(1));
    }

    // Rows never played leave the picture without a best split.
    void noBestWhenNothingWasPlayed()
    {
        const std::vector<SweepRow> rows{{{10, 10, 80}, 0, 0, {}}, {{20, 10, 70}, 0, 0, {}}};
        QCOMPARE(SweepPictureOf(SweepSettings{}, rows).Best, std::nullopt);
        QCOMPARE(SweepPictureOf(SweepSettings{}, {}).Best, std::nullopt);
    }
};

QTEST_MAIN(SweepPictureTest)
#include "test_sweeppicture.moc"
