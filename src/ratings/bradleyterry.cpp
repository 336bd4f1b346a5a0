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

[[noreturn]] void RefuseGames(std::size_t i, std::size_t j, const std::string &why)
{
    std::ostringstream message;
    message << "Bradley-Terry: strategies " << i << " and " << j << ": " << why;
    throw std::invalid_argument(message.str());
}

void CheckTournament(const SquareMatrix &score, const SquareMatrix &games)
{
    CheckSquare(score, "Bradley-Terry: the scores");
    CheckSquare(games, "Bradley-Terry: the games");
    if (score.N != games.N) {
        std::ostringstream message;
        message << "Bradley-Terry: the scores are for " << score.N << " strategies but the games for " << games.N;
        throw std::invalid_argument(message.str());
    }
    for (std::size_t i = 0; i < games.N; ++i) {
        if (games(i, i) != 0 || score(i, i) != 0)
            RefuseGames(i, i, "a strategy plays no games against itself");
        for (std::size_t j = i + 1; j < games.N; ++j) {
            const double tolerance = 1e-9 * std::max(1.0, games(i, j));
            if (games(i, j) < 0 || std::abs(games(i, j) - games(j, i)) > tolerance)
                RefuseGames(i, j, "their games must be the same non-negative number both ways");
            if (score(i, j) < 0 || score(j, i) < 0)
                RefuseGames(i, j, "a score cannot be negative");
            if (std::abs(score(i, j) + score(j, i) - games(i, j)) > tolerance)
                RefuseGames(i, j, "their scores must add up to their games");
        }
    }
}

// log(1 / (1 + exp(-x))) without overflow.
double LogWinProbability(double x)
{
    return x >= 0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

// Scores and games with the prior's virtual draw.
struct PairCounts {
    Eigen::MatrixXd Score, Games;
};

double LogLikelihood(const PairCounts &counts, const Eigen::VectorXd &strength)
{
    double sum = 0;
    for (Eigen::Index i = 0; i < strength.size(); ++i)
        for (Eigen::Index j = 0; j < strength.size(); ++j)
            if (i != j)
                sum += counts.Score(i, j) * LogWinProbability(strength(i) - strength(j));
    return sum;
}

// The gradient of the log-likelihood and the Fisher information, a weighted
// graph Laplacian whose null space is the constant vector.
void Derivatives(const PairCounts &counts, const Eigen::VectorXd &strength, Eigen::VectorXd &gradient,
                 Eigen::MatrixXd &information)
{
    const Eigen::Index n = strength.size();
    gradient.setZero(n);
    information.setZero(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const double win = 1 / (1 + std::exp(strength(j) - strength(i)));
            gradient(i) += counts.Score(i, j) - counts.Games(i, j) * win;
            const double weight = counts.Games(i, j) * win * (1 - win);
            information(i, j) = -weight;
            information(i, i) += weight;
        }
    }
}

} // namespace

BradleyTerryFit FitBradleyTerry(const SquareMatrix &score, const SquareMatrix &games)
{
    CheckTournament(score, games);
    const std::size_t n = score.N;
    const auto size = static_cast<Eigen::Index>(n);
    PairCounts counts{Eigen::MatrixXd(size, size), Eigen::MatrixXd(size, size)};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const bool pair = i != j;
            counts.Score(i, j) = score(i, j) + (pair ? 0.5 : 0);
            counts.Games(i, j) = games(i, j) + (pair ? 1 : 0);
        }
    }

    // Newton's method on the concave log-likelihood, halving a step that
    // does not gain. The information is singular along the constant vector,
    // in which neither the likelihood nor the gradient changes; adding
    // J / n, J the matrix of ones, makes it invertible without moving any
    // other direction, so every step keeps the mean at 0.
    const Eigen::MatrixXd ones = Eigen::MatrixXd::Constant(size, size, 1.0 / std::max<double>(1, n));
    Eigen::VectorXd strength = Eigen::VectorXd::Zero(size);
    Eigen::VectorXd gradient;
    Eigen::MatrixXd information;
    double likelihood = LogLikelihood(counts, strength);
    for (int iteration = 0; iteration < 200; ++iteration) {
        Derivatives(counts, strength, gradient, information);
        const Eigen::VectorXd step = (information + ones).llt().solve(gradient);
        const double gain = gradient.dot(step);
        if (!(gain > 1e-24))
            break;
        double length = 1;
        while (length > 1e-12) {
            const Eigen::VectorXd next = strength + length * step;
            const double nextLikelihood = LogLikelihood(counts, next);
            if (nextLikelihood >= likelihood + 1e-4 * length * gain) {
                strength = next;
                likelihood = nextLikelihood;
                break;
            }
            length /= 2;
        }
        if (length <= 1e-12 || step.cwiseAbs().maxCoeff() * length < 1e-12)
            break;
    }

    // The covariance under the constraint is the pseudo-inverse of the
    // information: (I + J / n)^-1 - J / n.
    Derivatives(counts, strength, gradient, information);
    const Eigen::MatrixXd covariance =
        (information + ones).llt().solve(Eigen::MatrixXd::Identity(size, size)) - ones;
    const double mean = strength.mean();
    BradleyTerryFit fit;
    for (std::size_t i = 0; i < n; ++i) {
        const double elo = (strength(i) - mean) * EloPerNatural;
        const double half = Z95 * std::sqrt(std::max(0.0, covariance(i, i))) * EloPerNatural;
        fit.Elo.push_back(elo);
        fit.Low.push_back(elo - half);
        fit.High.push_back(elo + half);
    }
    return fit;
}

} // namespace ormic
