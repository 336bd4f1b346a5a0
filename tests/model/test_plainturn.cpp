#include <QTest>

#include "model/model.h"
#include "support/turnhelpers.h"

#include <array>
#include <functional>
#include <random>
#include <vector>

using namespace ormic;
using namespace ormic::test;

namespace {

// Parameters near the edges of the rules' comparisons come up often, as the
// off-by-ones hide there; the rest are spread over 0 ... 100.
int Parameter(std::mt19937_64 &setup)
{
    static constexpr std::array<int, 12> Edges{0, 1, 3, 4, 5, 9, 10, 75, 76, 98, 99, 100};
    if (setup() % 2)
        return Edges[setup() % Edges.size()];
    return static_cast<int>(setup() % 101);
}

// A field of 1 to 8 strains at one of a few densities, the same for both
// models but for their random sources, which are seeded alike.
void Deal(std::mt19937_64 &setup, std::uint64_t seed, Model &a, Model &b)
{
    for (Model *m : {&a, &b}) {
        m->Rng = RandomSource(seed);
        m->Viruses.clear();
        m->VirusCount = 0;
    }
    const int strains = 1 + static_cast<int>(setup() % 8);
    for (int i = 0; i < strains; ++i) {
        const int toxic = Parameter(setup), speed = Parameter(setup), vitality = Parameter(setup);
        AddTestVirus(a, toxic, speed, vitality);
        AddTestVirus(b, toxic, speed, vitality);
    }
    static constexpr std::array<int, 5> Density{10, 35, 60, 90, 100};
    const int density = Density[setup() % Density.size()];
    for (std::uint8_t &cell : a.Field)
        cell = static_cast<int>(setup() % 100) < density ? static_cast<std::uint8_t>(setup() % strains) : EmptyCell;
    b.Field = a.Field;
    a.CopyFieldToNext();
    b.CopyFieldToNext();
}

std::vector<int> Played(Model &m, const std::function<void(Model &)> &phase)
{
    std::vector<int> drawn;
    m.Rng.Record(&drawn);
    phase(m);
    m.Rng.Record(nullptr);
    return drawn;
}

QString FirstDifference(const std::vector<int> &plain, const std::vector<int> &fast)
{
    std::size_t i = 0;
    while (i < plain.size() && i < fast.size() && plain[i] == fast[i])
        ++i;
    const auto at = [i](const std::vector<int> &v) { return i < v.size() ? QString::number(v[i]) : QStringLiteral("none"); };
    return QStringLiteral("draw %1 is Random(%2) in the plain turn, Random(%3) in the model's (%4 and %5 draws)")
        .arg(i)
        .arg(at(plain), at(fast))
        .arg(plain.size())
        .arg(fast.size());
}

QString FirstDifference(const TGrid &plain, const TGrid &fast)
{
    for (int i = 0; i < CellCount; ++i)
        if (plain[i] != fast[i])
            return QStringLiteral("cell (%1,%2) holds %3 after the plain phase, %4 after the model's")
                .arg(i / FieldSize)
                .arg(i % FieldSize)
                .arg(plain[i])
                .arg(fast[i]);
    return {};
}

} // namespace

class PlainTurnTest : public QObject {
    Q_OBJECT

private slots:
    // Engine 1 against the rule book's plain turn (model/rules.h), which is
    // slow and obvious where engine 1 is fast and clever. While draws are
    // recorded, every draw of engine 1's phases is a Random(n) of its own,
    // so the two turns, seeded alike, must ask for the same ranges in the
    // same order and leave the same field behind, phase after phase, for
    // several turns of many random fields.
    void phasesPlayAsThePlainTurn()
    {
        struct Phase {
            const char *name;
            std::function<void(Model &)> plain;
            std::function<void(Model &)> fast;
        };
        const std::array<Phase, 3> phases{{
            {"ToxicStep", rules::PlainPoison, [](Model &m) { ToxicStep(m); }},
            {"VitalityStep", rules::PlainCrowding, [](Model &m) { VitalityStep(m); }},
            {"BreedStep", rules::PlainBreeding, [](Model &m) { BreedStep(m); }},
        }};
        std::mt19937_64 setup(20261216);
        Model plainModel{RandomSource(0)}, fastModel{RandomSource(0)};
        long draws = 0;
        for (int field = 0; field < 120; ++field) {
            Deal(setup, setup(), plainModel, fastModel);
            for (int turn = 0; turn < 4; ++turn)
                for (const Phase &phase : phases) {
                    const QString where =
                        QStringLiteral("field %1, turn %2, %3: ").arg(field).arg(turn).arg(phase.name);
                    const std::vector<int> plainDraws = Played(plainModel, phase.plain);
                    const std::vector<int> fastDraws = Played(fastModel, phase.fast);
                    QVERIFY2(plainDraws == fastDraws, qPrintable(where + FirstDifference(plainDraws, fastDraws)));
                    QVERIFY2(plainModel.Field == fastModel.Field,
                             qPrintable(where + FirstDifference(plainModel.Field, fastModel.Field)));
                    QVERIFY2(plainModel.NextField == fastModel.NextField, qPrintable(where + "NextField differs"));
                    draws += static_cast<long>(plainDraws.size());
                }
            // Alike to the last word of the generator, not just in the ranges asked for.
            QCOMPARE(plainModel.Random(1 << 30), fastModel.Random(1 << 30));
        }
        QVERIFY2(draws > 1'000'000, qPrintable(QString::number(draws)));
    }
};

QTEST_APPLESS_MAIN(PlainTurnTest)
#include "test_plainturn.moc"
