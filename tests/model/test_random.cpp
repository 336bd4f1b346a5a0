#include <QTest>

#include "model/random.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

using namespace ormic;

namespace {

// Pearson's statistic of observed counts against equal expectations.
double ChiSquare(const std::vector<long> &counts, long total)
{
    const double expected = double(total) / double(counts.size());
    double sum = 0;
    for (const long c : counts)
        sum += (c - expected) * (c - expected) / expected;
    return sum;
}

// The value that a chi-square statistic with k degrees of freedom exceeds
// with probability 1 in 10,000 (Wilson and Hilferty's approximation): the
// seed is fixed, so a pass is no luck, and a biased draw of the size that
// matters here lies far beyond it.
double Critical(int k)
{
    const double z = 3.719;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1 - a + z * std::sqrt(a), 3);
}

constexpr std::array<int, 3> SmallRanges{5, 8, 10};

} // namespace

class RandomTest : public QObject {
    Q_OBJECT

private slots:
    void sameSeedSameSequence()
    {
        RandomSource a(99), b(99), c(100);
        bool differs = false;
        for (int i = 0; i < 100; ++i) {
            const int x = a.Random(1000);
            QCOMPARE(b.Random(1000), x);
            differs |= c.Random(1000) != x;
        }
        QVERIFY(differs);
    }

    void valuesStayInRangeAndCoverIt()
    {
        RandomSource r(3);
        QCOMPARE(r.Random(0), 0);
        QCOMPARE(r.Random(1), 0);
        std::array<int, 7> seen{};
        for (int i = 0; i < 70000; ++i) {
            const int x = r.Random(7);
            QVERIFY(x >= 0 && x < 7);
            ++seen[x];
        }
        for (int count : seen)  // 10000 expected each; 5 standard deviations is about 460
            QVERIFY2(count > 9500 && count < 10500, qPrintable(QString::number(count)));
    }

    void uniformByChiSquare_data()
    {
        QTest::addColumn<int>("n");
        for (const int n : {2, 5, 7, 8, 10, 100, 1000})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void uniformByChiSquare()
    {
        QFETCH(int, n);
        RandomSource r(20241216);
        std::vector<long> counts(n);
        const long total = 200L * n;
        for (long i = 0; i < total; ++i)
            ++counts[r.Random(n)];
        const double chi = ChiSquare(counts, total);
        QVERIFY2(chi < Critical(n - 1), qPrintable(QString::number(chi)));
    }

    // Every combination of the draws of a batch is equally likely, so each
    // draw is uniform and independent of the others.
    void batchDrawsJointlyUniform()
    {
        RandomSource r(77);
        std::vector<long> counts(5 * 8 * 10);
        const long total = 250L * long(counts.size());
        for (long i = 0; i < total; ++i) {
            RandomSource::Batch<SmallRanges> draws(r);
            const int a = draws.Take(0, true);
            const int b = draws.Take(1, true);
            const int c = draws.Take(2, true);
            QVERIFY(a >= 0 && a < 5 && b >= 0 && b < 8 && c >= 0 && c < 10);
            ++counts[(a * 8 + b) * 10 + c];
        }
        const double chi = ChiSquare(counts, total);
        QVERIFY2(chi < Critical(int(counts.size()) - 1), qPrintable(QString::number(chi)));
    }

    // A draw that the first one's outcome skips leaves the next one uniform.
    void batchSkippedDrawLeavesTheRestUniform()
    {
        RandomSource r(78);
        std::vector<long> counts(10);
        long total = 0;
        for (long i = 0; i < 50000; ++i) {
            RandomSource::Batch<SmallRanges> draws(r);
            const bool odd = draws.Take(0, true) % 2 == 1;
            draws.Take(1, odd);
            if (!odd) {
                ++counts[draws.Take(2, true)];
                ++total;
            }
        }
        const double chi = ChiSquare(counts, total);
        QVERIFY2(chi < Critical(9), qPrintable(QString::number(chi)));
    }

    // Scripted or recorded, a batch makes exactly the draws taken as made,
    // each a Random(n) of its own, in order.
    void batchUnderScriptMakesOnlyTheDrawsTaken()
    {
        RandomSource r(1);
        std::vector<int> ns;
        r.Script({3, 7});
        r.Record(&ns);
        RandomSource::Batch<SmallRanges> draws(r);
        QCOMPARE(draws.Take(0, true), 3);
        draws.Take(1, false);
        QCOMPARE(draws.Take(2, true), 7);
        r.Record(nullptr);
        QCOMPARE(ns, (std::vector<int>{5, 10}));
        QCOMPARE(r.ScriptedLeft(), std::size_t{0});
    }

    void scriptComesFirstThenTheGenerator()
    {
        RandomSource r(1);
        r.Script({4, 0, 9});
        QCOMPARE(r.ScriptedLeft(), std::size_t{3});
        QCOMPARE(r.Random(5), 4);
        QCOMPARE(r.Random(1), 0);
        QCOMPARE(r.Random(10), 9);
        QCOMPARE(r.ScriptedLeft(), std::size_t{0});
        const int next = r.Random(100);
        QVERIFY(next >= 0 && next < 100);
    }

    void scriptedValueOutOfRangeIsAnError()
    {
        RandomSource r(1);
        r.Script({5});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.Random(5));
    }

    void recorderSeesEveryDraw()
    {
        RandomSource r(1);
        std::vector<int> ns;
        r.Record(&ns);
        r.Random(8);
        r.Script({2});
        r.Random(3);
        r.Record(nullptr);
        r.Random(4);
        QCOMPARE(ns, (std::vector<int>{8, 3}));
    }
};

QTEST_APPLESS_MAIN(RandomTest)
#include "test_random.moc"
