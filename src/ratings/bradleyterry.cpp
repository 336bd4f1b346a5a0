#include "ratings/bradleyterry.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace ormic {

namespace {

constexpr double EloPerNatural = 400 / std::numbers::ln10;
constexpr double Z95 = 1.959963984540054;

// log(1 / (1 + exp(-x))) without overflow.
double LogWinProbability(double x)
{
    return x >= 0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

double LogPosterior(const SquareMatrix &score, const Eigen::VectorXd &strength, double precision)
{
    double sum = -precision * strength.squaredNorm() / 2;
    for (Eigen::Index i = 0; i < strength.size(); ++i)
        for (Eigen::Index j = 0; j < strength.size(); ++j)
            if (i != j)
                sum += score(static_cast<std::size_t>(i), static_cast<std::size_t>(j))
                    * LogWinProbability(strength(i) - strength(j));
    return sum;
}

// The gradient of the log-posterior and its negated Hessian: the Fisher
// information, a weighted graph Laplacian, plus the prior's precision.
void Derivatives(const SquareMatrix &score, const SquareMatrix &games, const Eigen::VectorXd &strength,
                 double precision, Eigen::VectorXd &gradient, Eigen::MatrixXd &hessian)
{
    const Eigen::Index n = strength.size();
    gradient = -precision * strength;
    hessian = precision * Eigen::MatrixXd::Identity(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
            const double win = 1 / (1 + std::exp(strength(j) - strength(i)));
            gradient(i) += score(a, b) - games(a, b) * win;
            const double weight = games(a, b) * win * (1 - win);
            hessian(i, j) = -weight;
            hessian(i, i) += weight;
        }
    }
}

// Every two strategies met, so between two groups whose strengths the games
// do not tie together one group won every game. `took[i][j]`: i scored
// against j. The core is the largest group whose members all reach one
// another along `took`; a strategy that reaches the core without being
// reached from it is above it.
void PlaceGroups(const SquareMatrix &score, BradleyTerryFit &fit)
{
    const std::size_t n = score.N;
    std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
    for (std::size_t from = 0; from < n; ++from) {
        std::vector<std::size_t> open{from};
        reach[from][from] = true;
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            for (std::size_t next = 0; next < n; ++next)
                if (!reach[from][next] && score(at, next) > 0) {
                    reach[from][next] = true;
                    open.push_back(next);
                }
        }
    }
    std::size_t core = 0, coreSize = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t size = 0;
        for (std::size_t j = 0; j < n; ++j)
            size += reach[i][j] && reach[j][i];
        if (size > coreSize) {
            core = i;
            coreSize = size;
        }
    }
    fit.Status.assign(n, Identified::Yes);
    fit.Ahead.assign(n, 0);
    fit.RankBest.assign(n, 0);
    fit.RankWorst.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!(reach[i][core] && reach[core][i]))
            fit.Status[i] = reach[i][core] ? Identified::Above : Identified::Below;
        std::size_t group = 0;
        for (std::size_t j = 0; j < n; ++j) {
            fit.Ahead[i] += reach[j][i] && !reach[i][j];
            group += reach[j][i] && reach[i][j];
        }
        fit.RankBest[i] = fit.Ahead[i] + 1;
        fit.RankWorst[i] = fit.Ahead[i] + group;
    }
}

// Within the core, a strategy is certainly behind another only when their
// intervals do not overlap.
void PlaceInCore(BradleyTerryFit &fit)
{
    const std::size_t n = fit.Elo.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (fit.Status[i] != Identified::Yes)
            continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (fit.Status[j] != Identified::Yes)
                continue;
            fit.RankBest[i] += fit.Low[j] > fit.High[i];
            fit.RankWorst[i] -= fit.High[j] < fit.Low[i];
        }
    }
}

} // namespace

BradleyTerryFit FitBradleyTerry(const SquareMatrix &score, const SquareMatrix &games, double weight, double priorElo)
{
    CheckTournament(score, games, "Bradley-Terry");
    if (!(std::isfinite(priorElo) && priorElo > 0))
        throw std::invalid_argument("Bradley-Terry: the prior's width must be a positive number of Elo points, not "
                                    + std::to_string(priorElo));
    if (!(std::isfinite(weight) && weight > 0))
        throw std::invalid_argument("Bradley-Terry: a pair's weight must be a positive number of games, not "
                                    + std::to_string(weight));
    const std::size_t n = score.N;
    const auto size = static_cast<Eigen::Index>(n);
    const double precision = std::pow(EloPerNatural / priorElo, 2);
    // Every pair's win rate, as if it had played `weight` games.
    SquareMatrix rated(n), even(n, weight);
    for (std::size_t i = 0; i < n; ++i) {
        even(i, i) = 0;
        for (std::size_t j = 0; j < n; ++j)
            rated(i, j) = i == j ? 0 : weight * score(i, j) / games(i, j);
    }

    // Newton's method on the concave log-posterior, halving a step that does
    // not gain. The prior makes the Hessian definite; at the mode the
    // strengths' mean is 0, since the likelihood's gradient sums to 0.
    Eigen::VectorXd strength = Eigen::VectorXd::Zero(size);
    Eigen::VectorXd gradient;
    Eigen::MatrixXd hessian;
    double posterior = LogPosterior(rated, strength, precision);
    for (int iteration = 0; iteration < 200; ++iteration) {
        Derivatives(rated, even, strength, precision, gradient, hessian);
        const Eigen::VectorXd step = hessian.llt().solve(gradient);
        const double gain = gradient.dot(step);
        if (!(gain > 1e-24))
            break;
        double length = 1;
        while (length > 1e-12) {
            const Eigen::VectorXd next = strength + length * step;
            const double nextPosterior = LogPosterior(rated, next, precision);
            if (nextPosterior >= posterior + 1e-4 * length * gain) {
                strength = next;
                posterior = nextPosterior;
                break;
            }
            length /= 2;
        }
        if (length <= 1e-12 || step.cwiseAbs().maxCoeff() * length < 1e-12)
            break;
    }

    // The covariance is the sandwich H^-1 V H^-1: H the negated Hessian, V
    // the variance of the gradient, in which each pair's win rate varies as
    // its own runs make it, (m (1 - m)) / games with m the rate smoothed by
    // half a win and half a loss, so that a pair won entirely still varies,
    // and the prior adds its precision to both. Where the model holds and
    // every pair played `weight` games, V is H and this is the posterior's
    // normal approximation; where it does not, or pairs stopped early, it is
    // what the rates' own variation makes of the strengths.
    BradleyTerryFit fit;
    fit.PriorElo = priorElo;
    PlaceGroups(score, fit);
    Derivatives(rated, even, strength, precision, gradient, hessian);
    Eigen::MatrixXd spread = precision * Eigen::MatrixXd::Identity(size, size);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double m = (score(i, j) + 0.5) / (games(i, j) + 1);
            const double v = weight * weight * m * (1 - m) / games(i, j);
            const auto a = static_cast<Eigen::Index>(i), b = static_cast<Eigen::Index>(j);
            spread(a, a) += v;
            spread(b, b) += v;
            spread(a, b) -= v;
            spread(b, a) -= v;
        }
    const Eigen::LLT<Eigen::MatrixXd> factor(hessian);
    const Eigen::MatrixXd inverse = factor.solve(Eigen::MatrixXd::Identity(size, size));
    const Eigen::MatrixXd covariance = inverse * spread * inverse;
    // A rating is t_i - w.t, w the core's mean; its variance under the
    // covariance C is C_ii - 2 (C w)_i + w.C w.
    Eigen::VectorXd core = Eigen::VectorXd::Zero(size);
    for (std::size_t i = 0; i < n; ++i)
        core(static_cast<Eigen::Index>(i)) = fit.Status[i] == Identified::Yes;
    core /= std::max(1.0, core.sum());
    const Eigen::VectorXd towardsCore = covariance * core;
    const double coreVariance = core.dot(towardsCore);
    const double coreMean = core.dot(strength);
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<Eigen::Index>(i);
        const double variance = covariance(k, k) - 2 * towardsCore(k) + coreVariance;
        const double elo = (strength(k) - coreMean) * EloPerNatural;
        const double half = Z95 * std::sqrt(std::max(0.0, variance)) * EloPerNatural;
        fit.Elo.push_back(elo);
        fit.Low.push_back(elo - half);
        fit.High.push_back(elo + half);
    }
    PlaceInCore(fit);
    return fit;
}

} // namespace ormic
