// A long run: a hundred viruses seeded over the whole field, then turn after
// turn. The rules hold all the way, and memory grows only by what the
// journal and the history chart keep.
//
// ORMIC_LONG_TICKS sets the number of turns (10,000 by default; 100,000 for
// the long version).
#include "support/invariants.h"

#include "reports/historychart.h"
#include "reports/journalview.h"

#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace ormic;

namespace {

// AddressSanitizer keeps freed blocks in quarantine, resident, so under it
// the figures are printed but say nothing about leaks; its own leak check
// covers that build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool FreedMemoryIsReused = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool FreedMemoryIsReused = false;
#else
constexpr bool FreedMemoryIsReused = true;
#endif
#else
constexpr bool FreedMemoryIsReused = true;
#endif

// Resident memory of this process, from the kernel's own count.
double ResidentBytes()
{
    long size = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// What the journal keeps: the stored texts, and the box's copy of the lines
// with their layout, generously counted.
double JournalBytes(const EventJournal &journal)
{
    double bytes = 0;
    for (const QString &entry : journal.Entries())
        bytes += 4.0 * (64 + 2.0 * double(entry.size()));
    return bytes;
}

int Ticks()
{
    bool ok = false;
    const int ticks = qEnvironmentVariableIntValue("ORMIC_LONG_TICKS", &ok);
    return ok && ticks > 0 ? ticks : 10'000;
}

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT

private slots:
    void hundredVirusesOverTheWholeField()
    {
        test::Window w(7);
        test::Invariants invariants(w);
        // 99 typed, the hundredth by the arrow: the only way to a hundred.
        w.typeCount(QStringLiteral("99"));
        QTest::keyClick(w.find<QLineEdit>("Edit1"), Qt::Key_Up);
        QCOMPARE(int(w.model().Viruses.size()), 100);

        // A 5 x 5 square for each, the squares tiling the field.
        auto *brush = w.find<QLineEdit>("Edit_Brush");
        brush->selectAll();
        QTest::keyClicks(brush, QStringLiteral("5"));
        auto *combo = w.find<QComboBox>("ComboBox1");
        for (int v = 0; v < 100; ++v) {
            combo->setCurrentIndex(v);
            emit combo->activated(v);
            w.clickField(QPoint(v % 10, v / 10) * 5 * 8 + QPoint(2, 2));
        }
        for (std::uint8_t cell : w.model().Field)
            QVERIFY(cell != EmptyCell);
        QCOMPARE(invariants.Check(), QString());

        QTest::mouseClick(w.find<QPushButton>("Button_Start"), Qt::LeftButton);
        QVERIFY(w.find<QTimer>("Timer1")->isActive());

        const int ticks = Ticks();
        // The first turns settle caches, fonts and the allocator; growth is
        // measured from there.
        const int warmUp = std::min(1'000, ticks / 10);
        double baseRss = 0;
        double baseExplained = 0;
        int baseTurn = 0;
        double worstPer10k = 0;
        const auto explained = [&w] {
            return w->History().BytesPerColumn() * double(w->History().Width()) +
                   double(w->History().Counts().Bytes()) + JournalBytes(w->Journal());
        };
        const auto report = [&](int turn) {
            const double rss = ResidentBytes();
            const double turns = double(turn - baseTurn);
            const double growth = (rss - baseRss) * 10'000 / turns;
            const double kept = (explained() - baseExplained) * 10'000 / turns;
            qInfo("turn %d: RSS %.1f MiB, growth per 10,000 turns %.1f KiB, of which history and journal %.1f KiB; "
                  "history %.1f bytes per column, %lld journal entries",
                  turn, rss / 1048576, growth / 1024, kept / 1024, w->History().BytesPerColumn(),
                  static_cast<long long>(w->Journal().Entries().size()));
            worstPer10k = std::max(worstPer10k, growth - kept);
        };

        for (int i = 1; i <= ticks; ++i) {
            w->Timer1Timer();
            for (const QString &broken : {invariants.Census(), invariants.Field(), invariants.Outcomes()})
                if (!broken.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("turn %1: %2").arg(w.model().Turn).arg(broken)));
            if (i % 500 == 0) {
                w->grab();  // every control paints what it shows now
                QCOMPARE(invariants.Check(), QString());
            }
            if (i == warmUp) {
                baseRss = ResidentBytes();
                baseExplained = explained();
                baseTurn = w.model().Turn;
            }
            if (i > warmUp && (i % 10'000 == 0 || i == ticks))
                report(w.model().Turn);
        }
        QCOMPARE(w.model().Turn, ticks);
        // Generous: the allocator keeps and returns memory on its own timing,
        // which moves the resident size by up to about a mebibyte between
        // runs; a leak of one byte per cell and turn (24 MiB per 10,000 turns)
        // shows far above the bound.
        if (FreedMemoryIsReused)
            QVERIFY2(worstPer10k < 4.0 * 1048576.0,
                     qPrintable(QStringLiteral("%1 KiB per 10,000 turns unexplained").arg(worstPer10k / 1024)));
    }
};

QTEST_MAIN(LongRunTest)
#include "test_longrun.moc"
