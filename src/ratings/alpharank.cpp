#include "ratings/alpharank.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ormic {

namespace {

// Masses closer than this are not told apart when the sweep compares rankings.
constexpr double RankResolution = 1e-9;
// The exponent by which the smallest payoff difference suppresses fixation
// at the sweep's first alpha, and the one at which the largest would push
// fixation probabilities towards the smallest normal double.
constexpr double DecisiveExponent = 10;
constexpr double UnderflowExponent = 690;

// The probability that a single mutant whose payoff against a resident is
// `a` takes over a population of m players. With an antisymmetric payoff
// the mutant's fitness advantage is m a / (m - 1) whatever the number of
// mutants, so the sum of products of the Fermi process collapses to
// (1 - e^-x) / (1 - e^-(m x)), x = alpha m a / (m - 1); for x < 0 it is
// written as e^-((m-1)|x|) (1 - e^-|x|) / (1 - e^-(m|x|)) to keep the
// exponentials from overflowing.
double Fixation(double a, int population, double alpha)
{
    const double m = population;
    const double x = alpha * m * a / (m - 1);
    if (x == 0)
        return 1 / m;
    const double y = std::abs(x);
    const double ratio = std::expm1(-y) / std::expm1(-m * y);
    return x > 0 ? ratio : std::exp(-(m - 1) * y) * ratio;
}

// The stationary distribution: pi Q = 0 with Q the chain's generator
// (its diagonal the negated sum of the row's rates, rather than 1 minus
// the sum, so that rates far below 1 are not rounded away), and sum pi = 1
// in place of one of the equations. The tournament's game is complete, so
// in the chain every strategy reaches one closed class and the system has
// one solution.
std::vector<double> Stationary(const SquareMatrix &a, int population, double alpha)
{
    const auto n = static_cast<Eigen::Index>(a.N);
    Eigen::MatrixXd transposed = Eigen::MatrixXd::Zero(n, n);
    const double choice = 1.0 / static_cast<double>(n - 1);
    for (Eigen::Index resident = 0; resident < n; ++resident) {
        for (Eigen::Index mutant = 0; mutant < n; ++mutant) {
            if (mutant == resident)
                continue;
            const double rate = choice * Fixation(a(mutant, resident), population, alpha);
            transposed(mutant, resident) = rate;
            transposed(resident, resident) -= rate;
        }
    }
    transposed.row(n - 1).setOnes();
    Eigen::VectorXd right = Eigen::VectorXd::Zero(n);
    right(n - 1) = 1;
    const Eigen::VectorXd solution = transposed.fullPivLu().solve(right);
    // Rounding leaves strategies the chain abandons a hair below zero.
    std::vector<double> mass(static_cast<std::size_t>(n));
    double sum = 0;
    for (Eigen::Index i = 0; i < n; ++i)
        sum += mass[i] = std::max(0.0, solution(i));
    for (double &m : mass)
        m /= sum;
    return mass;
}

bool RankedAlike(const std::vector<double> &one, const std::vector<double> &other)
{
    auto order = [](double a, double b) { return a > b + RankResolution ? 1 : (b > a + RankResolution ? -1 : 0); };
    for (std::size_t i = 0; i < one.size(); ++i)
        for (std::size_t j = i + 1; j < one.size(); ++j)
            if (order(one[i], one[j]) != order(other[i], other[j]))
                return false;
    return true;
}

} // namespace

AlphaRankResult AlphaRank(const SquareMatrix &payoff, int population, double alpha)
{
    CheckAntisymmetric(payoff, "alpha-Rank: the payoffs");
    if (population < 2)
        throw std::invalid_argument("alpha-Rank: the population must have at least 2 players, not " +
                                    std::to_string(population));
    if (!std::isfinite(alpha))
        throw std::invalid_argument("alpha-Rank: alpha must be a finite number");
    const std::size_t n = payoff.N;
    if (n <= 1)
        return {std::vector<double>(n, 1.0), alpha > 0 ? alpha : 1, population};
    if (alpha > 0)
        return {Stationary(payoff, population, alpha), alpha, population};

    double smallest = HUGE_VAL, largest = 0;
    for (double value : payoff.Values) {
        if (value != 0) {
            smallest = std::min(smallest, std::abs(value));
            largest = std::max(largest, std::abs(value));
        }
    }
    if (largest == 0)
        return {Stationary(payoff, population, 1), 1, population};

    const double m = population;
    const double top = UnderflowExponent / (m * largest);
    double chosen = std::min(top, DecisiveExponent / (m * smallest));
    std::vector<std::vector<double>> recent{Stationary(payoff, population, chosen)};
    while (chosen < top) {
        chosen = std::min(top, 2 * chosen);
        recent.push_back(Stationary(payoff, population, chosen));
        const std::size_t last = recent.size() - 1;
        if (last >= 2 && RankedAlike(recent[last], recent[last - 1]) && RankedAlike(recent[last - 1], recent[last - 2]))
            break;
    }
    return {recent.back(), chosen, population};
}

} // namespace ormic
