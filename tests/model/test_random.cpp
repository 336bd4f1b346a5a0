#include <QTest>

#include "model/random.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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
constexpr std::array<int, 8> EightPercents{100, 100, 100, 100, 100, 100, 100, 100};

__extension__ using Wide = unsigned __int128;

// Chosen 64-bit words handed out in order, as an engine hands out its own.
struct ChosenWords {
    std::vector<std::uint64_t> words;
    std::size_t used = 0;
    std::uint64_t operator()() { return words.at(used++); }
};

// A word whose product with n has `low` as its low 64 bits. With
// n = 2^s · m, m odd, such a word exists when 2^s divides low, and it is
// (low / 2^s) · m⁻¹ modulo 2^64; Newton's steps double the correct bits of
// the inverse, from the 3 that m itself has.
std::uint64_t WordWithLow(std::uint64_t n, std::uint64_t low)
{
    const int s = std::countr_zero(n);
    const std::uint64_t m = n >> s;
    std::uint64_t inverse = m;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - m * inverse;
    return (low >> s) * inverse;
}

std::uint64_t High(std::uint64_t word, std::uint64_t n) { return static_cast<std::uint64_t>((Wide{word} * n) >> 64); }

// The words on either side of the threshold T = 2^64 mod n: the largest low
// word below it that a product with n can have, and T itself.
std::pair<std::uint64_t, std::uint64_t> RefusedAndAccepted(std::uint64_t n, std::uint64_t threshold)
{
    const std::uint64_t step = std::uint64_t{1} << std::countr_zero(n);
    return {WordWithLow(n, threshold - step), WordWithLow(n, threshold)};
}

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

    // A word w is refused when the low 64 bits of w · n fall below 2^64 mod n,
    // the words of an incomplete last round; a bias of n / 2^64 is far too
    // small for any count of draws to show, so the threshold is checked on
    // chosen words, both sides of it. The thresholds are worked out from
    // 2^64 = 18446744073709551616.
    void singleDrawRefusesExactlyBelowTheThreshold_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint64>("threshold");
        QTest::newRow("3") << 3 << quint64{1};
        QTest::newRow("7") << 7 << quint64{2};
        QTest::newRow("10, even") << 10 << quint64{6};
        QTest::newRow("100") << 100 << quint64{16};
        QTest::newRow("1000") << 1000 << quint64{616};
        QTest::newRow("2^31 - 1") << 2147483647 << quint64{4};
        QTest::newRow("1500000001") << 1500000001 << quint64{411722242};
    }
    void singleDrawRefusesExactlyBelowTheThreshold()
    {
        QFETCH(int, n);
        QFETCH(quint64, threshold);
        const auto [refused, accepted] = RefusedAndAccepted(n, threshold);
        QCOMPARE(accepted * std::uint64_t(n), threshold);

        ChosenWords refusedFirst{{refused, accepted}};
        QCOMPARE(RandomSource::Bounded(refusedFirst, n), int(High(accepted, n)));
        QCOMPARE(refusedFirst.used, std::size_t{2});

        ChosenWords acceptedFirst{{accepted, refused}};
        QCOMPARE(RandomSource::Bounded(acceptedFirst, n), int(High(accepted, n)));
        QCOMPARE(acceptedFirst.used, std::size_t{1});
    }

    // The same for the one word of a batch, against the product of its
    // ranges: 400 for 5 · 8 · 10, 10^16 for eight draws of 100.
    void batchRefusesExactlyBelowTheThreshold()
    {
        const auto check = [](auto accept, std::uint64_t product, std::uint64_t threshold) {
            const auto [refused, accepted] = RefusedAndAccepted(product, threshold);
            ChosenWords refusedFirst{{refused, accepted}};
            QCOMPARE(accept(refusedFirst), accepted);
            QCOMPARE(refusedFirst.used, std::size_t{2});
            ChosenWords acceptedFirst{{accepted, refused}};
            QCOMPARE(accept(acceptedFirst), accepted);
            QCOMPARE(acceptedFirst.used, std::size_t{1});
        };
        check([](ChosenWords &w) { return RandomSource::Batch<SmallRanges>::Accepted(w); }, 400, 16);
        check([](ChosenWords &w) { return RandomSource::Batch<EightPercents>::Accepted(w); }, 10'000'000'000'000'000,
              6'744'073'709'551'616);
    }

    // The draws of an accepted word are the digits, in the mixed radix of
    // the ranges, first draw first, of the high word of word · product.
    void batchDrawsAreTheDigitsOfTheAcceptedWord()
    {
        const std::uint64_t product = 10'000'000'000'000'000;
        for (const std::uint64_t word : {std::uint64_t{0}, WordWithLow(product, 6'744'073'709'551'616),
                                         std::uint64_t{0x9E3779B97F4A7C15}, ~std::uint64_t{0}}) {
            std::uint64_t number = 0;
            for (std::size_t i = 0; i < EightPercents.size(); ++i) {
                const int digit = RandomSource::Batch<EightPercents>::Digit(word, i);
                QVERIFY(digit >= 0 && digit < 100);
                number = number * 100 + std::uint64_t(digit);
            }
            QCOMPARE(number, High(word, product));
        }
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
