#include <QTest>

#include "arena/batch.h"
#include "arena/runner.h"
#include "arena/runscsv.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "shared/testsize.h"

using namespace ormic;

// Whole runs of the example scenarios under engine 1 and engine 2: the
// same law of the turn must give the same law of the game, who wins and
// when. Each comparison is a test at the level of one in ten thousand, and
// the quartiles of both engines are in its message.
namespace {

std::vector<RunResult> Played(const char *example, Engine engine, std::int32_t turns, std::int64_t runs)
{
    BatchPlan plan;
    plan.File = std::string(ORMIC_EXAMPLES "/") + example;
    plan.Setup = ReadScenario(plan.File);
    plan.Seed = engine == Engine::One ? 11 : 12;  // different seeds: independent samples
    plan.Rules = engine;
    plan.TurnLimit = turns;
    return PlayRuns(plan, {0, 1, runs}, 2);
}

// How each run ended, as a category: the winner's number, or -1 for every
// strain extinct, -2 for the limit.
int Ending(const RunResult &r)
{
    return r.End == Outcome::Victory ? r.Winner : r.End == Outcome::Extinct ? -1 : -2;
}

// Pearson's chi-square of homogeneity between the endings of two samples,
// as a p-value (Wilson and Hilferty's cube-root approximation of the tail).
double EndingsP(const std::vector<RunResult> &a, const std::vector<RunResult> &b)
{
    std::map<int, std::pair<double, double>> counts;
    for (const RunResult &r : a)
        ++counts[Ending(r)].first;
    for (const RunResult &r : b)
        ++counts[Ending(r)].second;
    const double na = double(a.size()), nb = double(b.size());
    double chi = 0;
    for (const auto &[ending, c] : counts) {
        const double total = c.first + c.second;
        const double ea = total * na / (na + nb), eb = total * nb / (na + nb);
        chi += (c.first - ea) * (c.first - ea) / ea + (c.second - eb) * (c.second - eb) / eb;
    }
    const double k = double(counts.size()) - 1;
    if (k < 1)
        return 1;
    const double z = (std::cbrt(chi / k) - (1 - 2 / (9 * k))) / std::sqrt(2 / (9 * k));
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

// The two-sample Kolmogorov-Smirnov test, as a p-value by its asymptotic
// distribution with Stephens's correction for small samples.
double KolmogorovSmirnovP(std::vector<double> a, std::vector<double> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    double d = 0;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double x = std::min(a[i], b[j]);
        while (i < a.size() && a[i] == x)
            ++i;
        while (j < b.size() && b[j] == x)
            ++j;
        d = std::max(d, std::abs(double(i) / a.size() - double(j) / b.size()));
    }
    const double ne = double(a.size()) * b.size() / double(a.size() + b.size());
    const double lambda = (std::sqrt(ne) + 0.12 + 0.11 / std::sqrt(ne)) * d;
    double p = 0;
    for (int k = 1; k <= 100; ++k)
        p += 2 * ((k % 2) ? 1 : -1) * std::exp(-2.0 * k * k * lambda * lambda);
    return std::clamp(p, 0.0, 1.0);
}

QString Quartiles(std::vector<double> v)
{
    if (v.empty())
        return QStringLiteral("none");
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::size_t(q * double(v.size() - 1))]; };
    return QStringLiteral("%1 / %2 / %3 of %4").arg(at(0.25)).arg(at(0.5)).arg(at(0.75)).arg(v.size());
}

} // namespace

class EngineRunsTest : public QObject {
    Q_OBJECT

private slots:
    // Engine 1 plays every run as the program did before engine 2 existed:
    // these lines were written by that program (batch seed 2026, a limit of
    // 3000 turns), and every runs file of old must replay the same way.
    void engineOneReplaysRunsOfOld_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("duel") << "duel.json"
                              << QStringList{"0,15824617304438902051,victory,2,791,0,2381",
                                             "1,6423385959715476896,victory,2,510,0,2403",
                                             "2,7933880095011953664,limit,,2999,1927,494",
                                             "3,10766765850964193553,victory,2,512,0,2408",
                                             "4,1107063473387133596,victory,2,515,0,2364",
                                             "5,16538678858601893261,limit,,2999,2149,249"};
        QTest::newRow("three-way") << "three-way.json"
                                   << QStringList{"0,15824617304438902051,victory,3,234,0,0,2480",
                                                  "1,6423385959715476896,victory,3,231,0,0,2469",
                                                  "2,7933880095011953664,victory,3,210,0,0,2475",
                                                  "3,10766765850964193553,victory,3,237,0,0,2478",
                                                  "4,1107063473387133596,victory,3,258,0,0,2477",
                                                  "5,16538678858601893261,victory,3,227,0,0,2475"};
    }
    void engineOneReplaysRunsOfOld()
    {
        QFETCH(QString, example);
        QFETCH(QStringList, lines);
        BatchPlan plan;
        plan.File = std::string(ORMIC_EXAMPLES "/") + qPrintable(example);
        plan.Setup = ReadScenario(plan.File);
        plan.Seed = 2026;
        plan.Rules = Engine::One;
        plan.TurnLimit = 3000;
        const std::vector<RunResult> runs = PlayRuns(plan, {0, 1, std::int64_t(lines.size())}, 2);
        for (std::size_t i = 0; i < runs.size(); ++i)
            QCOMPARE(QString::fromStdString(FormatRunLine(runs[i])), lines[qsizetype(i)]);
    }

    // The three-way example, played to its end: who wins, and the turns of
    // the victories. The duel, to a limit that stops most of its runs: how
    // they end, and strain 1's cells at the end.
    void wholeRunsAgree_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("victoryTurns");  // else strain 1's last count
        const bool small = testing::SmallSizes();
        QTest::newRow("three-way, to the end") << "three-way.json" << 3000 << true;
        QTest::newRow("duel, to turn 300") << "duel.json" << (small ? 60 : 300) << false;
    }
    void wholeRunsAgree()
    {
        QFETCH(QString, example);
        QFETCH(int, turns);
        QFETCH(bool, victoryTurns);
        const std::int64_t runs = testing::SmallSizes() ? 40 : 400;
        const auto one = Played(qPrintable(example), Engine::One, turns, runs);
        const auto two = Played(qPrintable(example), Engine::Two, turns, runs);

        const double endings = EndingsP(one, two);
        QVERIFY2(endings > 1e-4, qPrintable(QStringLiteral("endings differ: p %1").arg(endings)));

        auto measure = [&](const std::vector<RunResult> &runs) {
            std::vector<double> values;
            for (const RunResult &r : runs)
                if (!victoryTurns)
                    values.push_back(r.Counts[0]);
                else if (r.End == Outcome::Victory)
                    values.push_back(r.Turn);
            return values;
        };
        const double p = KolmogorovSmirnovP(measure(one), measure(two));
        QVERIFY2(p > 1e-4, qPrintable(QStringLiteral("%1 differ: p %2; quartiles, engine 1: %3, engine 2: %4")
                                          .arg(victoryTurns ? "victory turns" : "strain 1's cells")
                                          .arg(p)
                                          .arg(Quartiles(measure(one)), Quartiles(measure(two)))));
    }
};

QTEST_APPLESS_MAIN(EngineRunsTest)
#include "test_engineruns.moc"
