#include <QTest>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "model/decisions.h"
#include "model/model.h"
#include "model/turntwo.h"
#include "shared/testsize.h"
#include "support/turnhelpers.h"

using namespace ormic;
using namespace ormic::test;

// Engine 2 plays the rules with one draw per decision. These tests hold its
// odds against the dice the rules roll, its fields against engine 1's, and
// its draws to what they are defined to be.
namespace {

__extension__ using Wide = unsigned __int128;

// The inverse of SplitMix64's mixing function, to build keys that put a
// chosen word in a chosen slot.
std::uint64_t UndoShift(std::uint64_t y, int s)
{
    std::uint64_t x = y;
    for (int i = 0; i < 64 / s + 1; ++i)
        x = y ^ (x >> s);
    return x;
}
std::uint64_t Inverse(std::uint64_t m)
{
    std::uint64_t inv = m;  // Newton's iteration: each step doubles the bits that are right
    for (int i = 0; i < 6; ++i)
        inv *= 2 - m * inv;
    return inv;
}
std::uint64_t Unmix(std::uint64_t z)
{
    z = UndoShift(z, 31) * Inverse(0x94D049BB133111EBull);
    z = UndoShift(z, 27) * Inverse(0xBF58476D1CE4E5B9ull);
    return UndoShift(z, 30);
}
std::uint64_t KeyGiving(std::uint64_t word, std::uint32_t slot)
{
    return Unmix(word) - std::uint64_t{slot} * DecisionDraws::Gamma;
}

// Two strains side by side, copies of one small pattern far enough apart
// that no copy reaches another within `turns` turns: each copy is a trial
// of its own. Strain 1's speed and vitality can be shifted, to show what
// the comparison below can see.
struct Pattern {
    int Turns = 1;
    int SpeedShift = 0;
    int VitalityShift = 0;

    static constexpr int Width = 4, Height = 3;
    int Tile() const { return std::max(Width, Height) + 2 * Turns + 2; }
    int Copies() const { return (FieldSize / Tile()) * (FieldSize / Tile()); }
    // The cells a copy can reach, relative to its pattern's corner.
    int Margin() const { return Turns; }
    int Positions() const { return (Width + 2 * Margin()) * (Height + 2 * Margin()); }

    Model Start(Engine engine, std::uint64_t seed) const
    {
        Model m{RandomSource(seed), engine};
        AddTestVirus(m, 30, 40 + SpeedShift, 30 + VitalityShift);
        AddTestVirus(m, 20, 50, 30);
        for (int cx = 0; cx + Tile() <= FieldSize; cx += Tile())
            for (int cy = 0; cy + Tile() <= FieldSize; cy += Tile())
                for (int x = 0; x < Width; ++x)
                    for (int y = 0; y < Height; ++y)
                        m.Cell(cx + Margin() + 1 + x, cy + Margin() + 1 + y) = x < Width / 2 ? 0 : 1;
        m.CopyFieldToNext();
        return m;
    }

    // counts[position][state]: how often each position of a copy ended
    // empty (0), held by strain 1 (1) or strain 2 (2), over every copy of
    // `fields` fields played for Turns turns.
    std::vector<std::array<long, 3>> Tally(Engine engine, std::uint64_t seed, int fields) const
    {
        std::vector<std::array<long, 3>> counts(Positions(), {0, 0, 0});
        const int w = Width + 2 * Margin(), h = Height + 2 * Margin();
        Model m = Start(engine, seed);
        const TGrid start = m.Field;
        for (int f = 0; f < fields; ++f) {
            m.Field = start;
            for (int t = 0; t < Turns; ++t) {
                ToxicStep(m);
                VitalityStep(m);
                BreedStep(m);
            }
            for (int cx = 0; cx + Tile() <= FieldSize; cx += Tile())
                for (int cy = 0; cy + Tile() <= FieldSize; cy += Tile())
                    for (int x = 0; x < w; ++x)
                        for (int y = 0; y < h; ++y) {
                            const std::uint8_t c = m.Cell(cx + 1 + x, cy + 1 + y);
                            ++counts[x * h + y][c == EmptyCell ? 0 : 1 + c];
                        }
        }
        return counts;
    }
};

// Pearson's chi-square of homogeneity for two samples over three states,
// and its degrees of freedom (states neither sample ever saw drop out).
std::pair<double, int> ChiSquare(const std::array<long, 3> &a, const std::array<long, 3> &b)
{
    const double na = std::accumulate(a.begin(), a.end(), 0.0), nb = std::accumulate(b.begin(), b.end(), 0.0);
    double chi = 0;
    int states = 0;
    for (int s = 0; s < 3; ++s) {
        const double total = double(a[s] + b[s]);
        if (total == 0)
            continue;
        ++states;
        const double ea = total * na / (na + nb), eb = total * nb / (na + nb);
        chi += (a[s] - ea) * (a[s] - ea) / ea + (b[s] - eb) * (b[s] - eb) / eb;
    }
    return {chi, states - 1};
}

// The largest chi-square over the positions of a copy, as a p-value with
// Bonferroni's correction for their number (chi-square with 1 or 2 degrees
// of freedom has a closed tail).
double SmallestCorrectedP(const Pattern &pattern, const std::vector<std::array<long, 3>> &one,
                          const std::vector<std::array<long, 3>> &two)
{
    double smallest = 1;
    for (std::size_t i = 0; i < one.size(); ++i) {
        const auto [chi, df] = ChiSquare(one[i], two[i]);
        const double p = df == 0 ? 1 : df == 1 ? std::erfc(std::sqrt(chi / 2)) : std::exp(-chi / 2);
        smallest = std::min(smallest, p * pattern.Positions());
    }
    return smallest;
}

// A field of random density held by `strains` viruses of random parameters,
// the extremes 0 and 100 among them.
Model RandomField(std::mt19937_64 &random, int strains)
{
    Model m{RandomSource(random()), Engine::Two};
    auto parameter = [&] {
        const int pick = int(random() % 10);
        return pick == 0 ? 0 : pick == 1 ? 100 : int(random() % 101);
    };
    for (int i = 0; i < strains; ++i)
        AddTestVirus(m, parameter(), parameter(), parameter());
    const int density = int(random() % 101);
    for (auto &cell : m.Field)
        cell = int(random() % 100) < density ? std::uint8_t(random() % std::uint64_t(strains)) : EmptyCell;
    m.CopyFieldToNext();
    return m;
}

// How many strains the f-th field of a comparison holds: every other one
// a few, as a duel has, whose odds the vector form reads from tables of its
// own rather than from the rule book's.
int Strains(std::mt19937_64 &random, int f)
{
    return 1 + int(random() % std::uint64_t(f % 2 == 0 ? MaxViruses : 9));
}

struct Phase {
    const char *Name;
    void (*Portable)(const Model &, std::uint64_t, TGrid &);
    void (*Vector)(const Model &, std::uint64_t, TGrid &);
    int SlotsPerCell;  // attacks take two words a cell
};
const std::array<Phase, 3> Phases{{{"poison", turntwo::PortableToxic, turntwo::VectorToxic, 2},
                                    {"crowding", turntwo::PortableCrowding, turntwo::VectorCrowding, 1},
                                    {"breeding", turntwo::PortableBreeding, turntwo::VectorBreeding, 1}}};

QString Compared(const Phase &phase, const Model &m, std::uint64_t key)
{
    TGrid portable = m.Field, vector = m.Field;
    phase.Portable(m, key, portable);
    phase.Vector(m, key, vector);
    for (int i = 0; i < CellCount; ++i)
        if (portable[i] != vector[i])
            return QStringLiteral("%1, key %2: cell (%3,%4) is %5 in the portable form, %6 in the vector form")
                .arg(phase.Name)
                .arg(key)
                .arg(i / FieldSize)
                .arg(i % FieldSize)
                .arg(portable[i])
                .arg(vector[i]);
    return {};
}

} // namespace

class EnginesTest : public QObject {
    Q_OBJECT

private slots:
    // Each table against every combination of the dice the rules roll.
    void poisonTableCountsEveryPairOfDice()
    {
        for (int toxic = 0; toxic <= 100; ++toxic)
            for (int vitality = 0; vitality <= 100; ++vitality) {
                std::uint32_t kills = 0;
                for (int r1 = 0; r1 < 100; ++r1)
                    for (int r2 = 0; r2 < 100; ++r2)
                        kills += r1 <= toxic && r2 > vitality;
                QCOMPARE(PoisonKills(toxic, vitality), kills);
            }
    }

    void crowdingTableCountsEveryRoll()
    {
        // Every roll of Random(5) and k Random(10)s, as a number whose
        // digits are the dice, for as many neighbours as can be walked
        // quickly; the table's own sum builds the rest the same way.
        for (int k = 0; k <= 6; ++k) {
            std::array<std::uint32_t, 256> above{};
            const std::uint32_t rolls = CrowdingRange(k);
            for (std::uint32_t roll = 0; roll < rolls; ++roll) {
                std::uint32_t rest = roll;
                int score = 0;
                for (int i = 0; i < k; ++i, rest /= 10)
                    score += int(rest % 10);
                score += int(rest);  // the Random(5), the top digit
                for (int v = 0; v < score; ++v)
                    ++above[v];
            }
            for (int v = 0; v < 256; ++v)
                QVERIFY2(CrowdingKills(k, v) == above[v],
                         qPrintable(QString("%1 neighbours, vitality %2").arg(k).arg(v)));
        }
        for (int k = 0; k <= 8; ++k) {
            QCOMPARE(CrowdingKills(k, 4 + 9 * k), 0u);
            QCOMPARE(CrowdingKills(k, 3 + 9 * k), 1u);  // only the roll of every die's top
        }
    }

    // The rules: r = Random(100), breed when r < Speed, then draw the bag
    // (Random(8), Random(7), ...) until an empty neighbour comes up. Walked
    // over every r and every sequence of bag draws, for every set of empty
    // neighbours and every speed, the chance of each child direction must
    // be engine 2's exactly.
    void breedingDecisionIsTheBagsOdds()
    {
        constexpr int Orders = 40320;  // 8!
        for (unsigned empty = 1; empty < 256; ++empty) {
            std::array<long, 9> first{};  // how many bag orders reach direction d first
            for (int order = 0; order < Orders; ++order) {
                std::array<int, 9> bag{0, 1, 2, 3, 4, 5, 6, 7, 8};
                int rest = order;
                for (int left = 8; left > 0; --left) {
                    const int k = rest % left + 1;
                    rest /= left;
                    const int d = bag[k];
                    bag[k] = bag[left];
                    if (empty & (1u << (d - 1))) {
                        ++first[d];
                        break;
                    }
                }
            }
            const int e = std::popcount(empty);
            for (int speed = 0; speed <= 100; speed += 7) {
                // Engine 2: u = Random(100 e) breeds when u < speed * e into
                // empty neighbour u mod e.
                std::array<long, 9> two{};
                for (std::uint32_t u = 0; u < BreedingRange(e); ++u)
                    if (u < std::uint32_t(speed * e)) {
                        unsigned mask = empty;
                        for (std::uint32_t j = u % std::uint32_t(e); j > 0; --j)
                            mask &= mask - 1;
                        ++two[std::countr_zero(mask) + 1];
                    }
                for (int d = 1; d <= 8; ++d)
                    // speed/100 * first/8!  ==  two / (100 e)
                    QVERIFY2(long(speed) * first[d] * e == two[d] * Orders,
                             qPrintable(QString("empty %1, speed %2, direction %3").arg(empty).arg(speed).arg(d)));
            }
        }
    }

    // A word in the incomplete last round of 2^64 is redrawn from the slot's
    // next attempt; nothing else is.
    void aDrawInTheIncompleteRoundIsRedrawn()
    {
        const std::uint32_t slot = 1234, n = PoisonRange;
        const DecisionDraws forced(KeyGiving(0, slot));  // word 0: 0 * n falls below 2^64 mod n
        QCOMPARE(forced.Word(slot, 0), 0u);
        const auto redrawn = static_cast<std::uint32_t>((Wide{forced.Word(slot, 1)} * n) >> 64);
        QCOMPARE(forced.Below(slot, n), redrawn);

        // The top word is accepted (its product's low word is 2^64 - n) and
        // gives the top value; so is the first word past the refused ones.
        const DecisionDraws top(KeyGiving(~std::uint64_t{0}, slot));
        QCOMPARE(top.Below(slot, n), n - 1);
        const std::uint64_t threshold = (0 - std::uint64_t{n}) % n;  // 2^64 mod n
        const DecisionDraws low(KeyGiving(1, slot));  // 1 * n = n >= 2^64 mod n
        QVERIFY(n >= threshold);
        QCOMPARE(low.Below(slot, n), 0u);
    }

    // A turn takes three words of the generator, one per phase, whatever
    // the field; the scenario's own draws and the window's are untouched.
    void aTurnTakesOneWordPerPhase()
    {
        for (const bool empty : {true, false}) {
            Model m{RandomSource(77), Engine::Two};
            AddTestVirus(m, 40, 30, 30);
            if (!empty)
                FillField(m, 0);
            RandomSource alone(77);
            ToxicStep(m);
            VitalityStep(m);
            BreedStep(m);
            for (int i = 0; i < 3; ++i)
                alone.Word();
            QCOMPARE(m.Rng.Random(1 << 30), alone.Random(1 << 30));
        }
    }

    // The vector forms against the portable ones, which define engine 2: on
    // random fields of every density and parameters at their extremes, and
    // through many turns of play, every phase leaves the same field.
    void vectorFormsGiveThePortableField()
    {
        if (!turntwo::VectorAvailable())
            QSKIP("this processor has no AVX-512: the portable forms play");
        std::mt19937_64 random(2026);
        const int fields = testing::SmallSizes() ? 20 : 300;
        for (int f = 0; f < fields; ++f) {
            Model m = RandomField(random, Strains(random, f));
            for (int turn = 0; turn < 8; ++turn)
                for (const Phase &phase : Phases) {
                    const std::uint64_t key = random();
                    const QString difference = Compared(phase, m, key);
                    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("field %1, turn %2, ").arg(f).arg(turn) + difference));
                    phase.Portable(m, key, m.NextField);
                    m.CopyNextToField();
                }
        }
    }

    // The vector form's whole turn keeps the field framed from phase to
    // phase: the same field, and the same words taken, as the portable
    // phases one after another.
    void vectorTurnGivesThePortableTurn()
    {
        if (!turntwo::VectorAvailable())
            QSKIP("this processor has no AVX-512: the portable forms play");
        std::mt19937_64 random(2027);
        const int fields = testing::SmallSizes() ? 10 : 100;
        for (int f = 0; f < fields; ++f) {
            Model portable = RandomField(random, Strains(random, f));
            Model vector = portable;
            for (int turn = 0; turn < 6; ++turn) {
                turntwo::PortableTurn(portable);
                turntwo::VectorTurn(vector);
                QVERIFY2(portable.Field == vector.Field, qPrintable(QStringLiteral("field %1, turn %2").arg(f).arg(turn)));
                QVERIFY(vector.NextField == vector.Field);
            }
            QCOMPARE(portable.Rng.Word(), vector.Rng.Word());
        }
    }

    // The draws that may be redrawn take the portable path inside the
    // vector forms: keys that put word 0 (refused by every range here) in
    // the slot of a cell that decides something.
    void vectorFormsRedrawAsThePortableOnes()
    {
        if (!turntwo::VectorAvailable())
            QSKIP("this processor has no AVX-512: the portable forms play");
        std::mt19937_64 random(7);
        int forced = 0;
        for (int f = 0; f < 40; ++f) {
            Model m = RandomField(random, 2 + int(random() % 3));
            for (const Phase &phase : Phases)
                for (int t = 0; t < 6; ++t) {
                    const int x = int(random() % FieldSize), y = int(random() % FieldSize);
                    if (m.Cell(x, y) == EmptyCell)
                        continue;
                    const std::uint32_t slot = CellSlot(x, y) * std::uint32_t(phase.SlotsPerCell)
                                               + std::uint32_t(random() % std::uint64_t(phase.SlotsPerCell));
                    const QString difference = Compared(phase, m, KeyGiving(0, slot));
                    QVERIFY2(difference.isEmpty(), qPrintable(difference));
                    ++forced;
                }
        }
        QVERIFY(forced > 200);
    }

    // Engine 2 against engine 1 on the same fixed fields, cell by cell,
    // after one turn and after three. Each position of the copies of a
    // pattern is a three-way tally (empty, strain 1, strain 2) under each
    // engine; the two must agree by chi-square at every position, at a
    // level of one in a million after Bonferroni's correction, for three
    // sets of seeds. The check's power is shown, not claimed: the same
    // comparison with strain 1's breeding chance shifted by one point (speed
    // 40 to 41) under engine 2 must fail it. At these sizes it fails by a
    // wide margin (p near 1e-11 after the correction, one turn and three);
    // the small sizes of the sanitized stage are too few to see it.
    void fieldsAfterOneAndThreeTurnsMatchEngineOne_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("fields");
        const bool small = testing::SmallSizes();
        QTest::newRow("one turn") << 1 << (small ? 400 : 24000);
        QTest::newRow("three turns") << 3 << (small ? 200 : 12000);
    }
    void fieldsAfterOneAndThreeTurnsMatchEngineOne()
    {
        QFETCH(int, turns);
        QFETCH(int, fields);
        const Pattern same{turns};
        for (const std::uint64_t seed : {11u, 12u, 13u}) {
            const auto one = same.Tally(Engine::One, seed, fields);
            const auto two = same.Tally(Engine::Two, seed + 100, fields);
            const double p = SmallestCorrectedP(same, one, two);
            QVERIFY2(p > 1e-6, qPrintable(QString("seed %1: p %2").arg(seed).arg(p)));
        }
        if (testing::SmallSizes())
            return;  // too few trials to see a one-point shift
        for (const Pattern shifted : {Pattern{turns, 1, 0}}) {
            const auto one = same.Tally(Engine::One, 21, fields);
            const auto two = shifted.Tally(Engine::Two, 121, fields);
            const double p = SmallestCorrectedP(same, one, two);
            QVERIFY2(p < 1e-6, qPrintable(QString("a one-point shift went unseen: p %1").arg(p)));
        }
    }
};

QTEST_APPLESS_MAIN(EnginesTest)
#include "test_engines.moc"
