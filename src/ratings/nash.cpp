#include "ratings/nash.h"

#include <Eigen/Dense>
#include <glpk.h>
#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace ormic {

namespace {

using LinearProgram = std::unique_ptr<glp_prob, decltype(&glp_delete_prob)>;

LinearProgram NewProgram(int rows, int columns)
{
    LinearProgram program(glp_create_prob(), &glp_delete_prob);
    glp_set_obj_dir(program.get(), GLP_MAX);
    glp_add_rows(program.get(), rows);
    glp_add_cols(program.get(), columns);
    return program;
}

// A program's constraint matrix, entry by entry, numbered from 1 as GLPK
// numbers rows and columns (its arrays leave index 0 unused).
class Coefficients {
public:
    void Add(int row, int column, double value)
    {
        if (value == 0)
            return;
        rows_.push_back(row);
        columns_.push_back(column);
        values_.push_back(value);
    }
    void LoadInto(glp_prob *program) const
    {
        glp_load_matrix(program, static_cast<int>(values_.size()) - 1, rows_.data(), columns_.data(), values_.data());
    }

private:
    std::vector<int> rows_{0}, columns_{0};
    std::vector<double> values_{0};
};

void SolveProgram(glp_prob *program, const std::string &what)
{
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    // From the all-zero start of the support program the primal simplex
    // stalls on degenerate pivots for minutes at n = 351; the dual simplex
    // takes a fraction of a second on both programs.
    parameters.meth = GLP_DUALP;
    if (glp_simplex(program, &parameters) != 0 || glp_get_status(program) != GLP_OPT)
        throw std::runtime_error("Nash averaging: GLPK found no optimum of " + what);
}

// max v such that sum_i p_i A(i, j) >= v for every column j, p in the
// simplex: what the best mixture guarantees against any reply.
double GameValue(const SquareMatrix &a)
{
    const int n = static_cast<int>(a.N);
    const int value = n + 1;
    LinearProgram program = NewProgram(n + 1, n + 1);
    Coefficients coefficients;
    for (int j = 1; j <= n; ++j) {
        glp_set_row_bnds(program.get(), j, GLP_LO, 0, 0);
        for (int i = 1; i <= n; ++i)
            coefficients.Add(j, i, a(i - 1, j - 1));
        coefficients.Add(j, value, -1);
        coefficients.Add(n + 1, j, 1);
        glp_set_col_bnds(program.get(), j, GLP_LO, 0, 0);
    }
    glp_set_row_bnds(program.get(), n + 1, GLP_FX, 1, 1);
    glp_set_col_bnds(program.get(), value, GLP_FR, 0, 0);
    glp_set_obj_coef(program.get(), value, 1);
    coefficients.LoadInto(program.get());
    SolveProgram(program.get(), "the game's value");
    return glp_get_obj_val(program.get());
}

// Which strategies some equilibrium plays (Played) and which none does
// (Unplayed), and an equilibrium that plays every one of Played while
// every one of Unplayed does worse than 0 against it.
struct EquilibriumSupport {
    std::vector<Eigen::Index> Played, Unplayed;
    Eigen::VectorXd Interior;  // over Played
};

// The scale up to which the support program may grow a sum of equilibria;
// beyond it GLPK's tolerances let complementary slackness go. A strategy
// is told apart as played or beaten when some equilibrium gives it a mass,
// or a loss against it, above about 1 / (n Reach) = 3e-8 at n = 351.
constexpr double Reach = 1e5;

// In a zero-sum game each strategy either is played by some equilibrium or
// does strictly worse than the value against some equilibrium (Goldman and
// Tucker's strict complementarity). The equilibria are the cone x >= 0,
// A x <= 0, scaled to sum 1; maximising sum y + sum z with y_i <= x_i and
// z_j <= -(A x)_j, all of them in [0, 1], reaches y_i = 1 on the played
// strategies and z_j = 1 on the others: a sum of scaled equilibria, one
// for each strategy, has both at once. The answer is a clean 0 or 1 in
// each, whatever the solver's tolerances, except for a strategy within
// the resolution of Reach, which counts as played when y_i > z_i: either
// way the equilibrium found below stays one.
EquilibriumSupport FindSupport(const SquareMatrix &a)
{
    const int n = static_cast<int>(a.N);
    auto x = [](int i) { return i + 1; };
    auto y = [n](int i) { return n + i + 1; };
    auto z = [n](int i) { return 2 * n + i + 1; };
    LinearProgram program = NewProgram(2 * n, 3 * n);
    Coefficients coefficients;
    for (int i = 0; i < n; ++i) {
        // (A x)_i + z_i <= 0
        glp_set_row_bnds(program.get(), i + 1, GLP_UP, 0, 0);
        for (int k = 0; k < n; ++k)
            coefficients.Add(i + 1, x(k), a(i, k));
        coefficients.Add(i + 1, z(i), 1);
        // y_i - x_i <= 0
        glp_set_row_bnds(program.get(), n + i + 1, GLP_UP, 0, 0);
        coefficients.Add(n + i + 1, y(i), 1);
        coefficients.Add(n + i + 1, x(i), -1);
        glp_set_col_bnds(program.get(), x(i), GLP_DB, 0, Reach);
        glp_set_col_bnds(program.get(), y(i), GLP_DB, 0, 1);
        glp_set_col_bnds(program.get(), z(i), GLP_DB, 0, 1);
        glp_set_obj_coef(program.get(), y(i), 1);
        glp_set_obj_coef(program.get(), z(i), 1);
    }
    coefficients.LoadInto(program.get());
    SolveProgram(program.get(), "the equilibria's support");

    EquilibriumSupport support;
    std::vector<double> interior;
    for (int i = 0; i < n; ++i) {
        if (glp_get_col_prim(program.get(), y(i)) > glp_get_col_prim(program.get(), z(i))) {
            support.Played.push_back(i);
            interior.push_back(glp_get_col_prim(program.get(), x(i)));
        } else {
            support.Unplayed.push_back(i);
        }
    }
    // Some equilibrium always exists, and every strategy it plays has y_i = 1.
    if (support.Played.empty())
        throw std::runtime_error("Nash averaging: the payoffs are too ill-conditioned to find an equilibrium");
    support.Interior = Eigen::Map<const Eigen::VectorXd>(interior.data(), static_cast<Eigen::Index>(interior.size()));
    support.Interior /= support.Interior.sum();
    return support;
}

// The equilibria, as distributions p over the played strategies: the
// affine set (A p)_i = 0 for every played i and sum p = 1, cut by p >= 0
// and (A p)_j <= 0 for every unplayed j. Near any point p of it there is
// one exactly in its affine set, the least-squares correction.
class Equilibria {
public:
    Equilibria(const SquareMatrix &a, const EquilibriumSupport &support)
    {
        const auto played = static_cast<Eigen::Index>(support.Played.size());
        const auto unplayed = static_cast<Eigen::Index>(support.Unplayed.size());
        Eigen::MatrixXd equations(played + 1, played);
        for (Eigen::Index r = 0; r < played; ++r)
            for (Eigen::Index c = 0; c < played; ++c)
                equations(r, c) = a(support.Played[r], support.Played[c]);
        equations.row(played).setOnes();
        right_ = Eigen::VectorXd::Zero(played + 1);
        right_(played) = 1;
        equations_ = equations;
        solver_.compute(equations);
        beaten_.resize(unplayed, played);
        for (Eigen::Index r = 0; r < unplayed; ++r)
            for (Eigen::Index c = 0; c < played; ++c)
                beaten_(r, c) = a(support.Unplayed[r], support.Played[c]);
    }

    Eigen::VectorXd Project(const Eigen::VectorXd &p) const
    {
        return p + solver_.solve(right_ - equations_ * p);
    }

    // The point nearest `p` on the segment to `inside`, a point strictly
    // inside, that satisfies every inequality: each is linear, so it holds
    // from the fraction c(p) / (c(p) - c(inside)) of the way on.
    Eigen::VectorXd PullInside(const Eigen::VectorXd &p, const Eigen::VectorXd &inside) const
    {
        double fraction = 0;
        auto need = [&fraction](double atP, double atInside) {
            if (atP > 0)
                fraction = std::max(fraction, atP / (atP - atInside));
        };
        for (Eigen::Index i = 0; i < p.size(); ++i)
            need(-p(i), -inside(i));
        const Eigen::VectorXd payoffP = beaten_ * p, payoffInside = beaten_ * inside;
        for (Eigen::Index j = 0; j < payoffP.size(); ++j)
            need(payoffP(j), payoffInside(j));
        fraction = std::min(fraction, 1.0);
        return p + fraction * (inside - p);
    }

private:
    Eigen::MatrixXd equations_;
    Eigen::VectorXd right_;
    Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> solver_;
    Eigen::MatrixXd beaten_;  // A from the unplayed rows to the played columns
};

// The entropy's Lagrange dual. Maximising -sum p log p over the equilibria
// gives p_i proportional to exp((A w)_i) over the played strategies, with
// a multiplier w_k for every strategy's constraint on (A p)_k, w_k >= 0 for
// the unplayed ones' inequalities; w minimises g(w) = log sum_i exp((A w)_i),
// whose gradient is sum_i p_i A(i, k) = -(A p)_k. It is smooth and convex
// with only bounds, and the played strategies' equilibrium (Interior) is a
// strictly feasible point, so its minimum is attained.
struct EntropyDual {
    Eigen::MatrixXd Rows;  // A's rows of the played strategies
    Eigen::VectorXd Mass;  // p at the last w evaluated
};

double EntropyDualValue(unsigned count, const double *w, double *gradient, void *data)
{
    auto &dual = *static_cast<EntropyDual *>(data);
    const Eigen::VectorXd exponents = dual.Rows * Eigen::Map<const Eigen::VectorXd>(w, count);
    const double top = exponents.maxCoeff();
    dual.Mass = (exponents.array() - top).exp();
    const double sum = dual.Mass.sum();
    dual.Mass /= sum;
    if (gradient)
        Eigen::Map<Eigen::VectorXd>(gradient, count) = dual.Rows.transpose() * dual.Mass;
    return top + std::log(sum);
}

Eigen::VectorXd MaximumEntropy(const SquareMatrix &a, const EquilibriumSupport &support)
{
    const auto n = static_cast<unsigned>(a.N);
    EntropyDual dual;
    dual.Rows.resize(static_cast<Eigen::Index>(support.Played.size()), n);
    for (Eigen::Index r = 0; r < dual.Rows.rows(); ++r)
        for (unsigned k = 0; k < n; ++k)
            dual.Rows(r, k) = a(support.Played[r], k);

    std::vector<double> lower(n, -HUGE_VAL), w(n, 0.0);
    for (Eigen::Index j : support.Unplayed)
        lower[j] = 0;
    std::unique_ptr<nlopt_opt_s, decltype(&nlopt_destroy)> optimizer(nlopt_create(NLOPT_LD_LBFGS, n),
                                                                     &nlopt_destroy);
    nlopt_set_min_objective(optimizer.get(), &EntropyDualValue, &dual);
    nlopt_set_lower_bounds(optimizer.get(), lower.data());
    nlopt_set_ftol_abs(optimizer.get(), 1e-15);
    nlopt_set_xtol_rel(optimizer.get(), 1e-12);
    nlopt_set_maxeval(optimizer.get(), 5000);
    double minimum = 0;
    const nlopt_result result = nlopt_optimize(optimizer.get(), w.data(), &minimum);
    // Stopping short (a random game of 351 takes some 700 evaluations)
    // only costs entropy: the point is moved into the equilibria below
    // either way.
    if (result < 0 && result != NLOPT_ROUNDOFF_LIMITED)
        throw std::runtime_error("Nash averaging: NLopt failed (" + std::to_string(result) +
                                 ") to find the maximum-entropy equilibrium");
    EntropyDualValue(n, w.data(), nullptr, &dual);

    const Equilibria equilibria(a, support);
    return equilibria.PullInside(equilibria.Project(dual.Mass), equilibria.Project(support.Interior));
}

} // namespace

NashEquilibrium MaxEntropyNash(const SquareMatrix &payoff)
{
    // GLPK keeps an environment per thread until told to let it go, and the
    // worker threads that rate tournaments end without telling it. Freed
    // last, once every program of this call is gone.
    struct ReleaseGlpk {
        ~ReleaseGlpk() { glp_free_env(); }
    } release;
    CheckAntisymmetric(payoff, "Nash averaging: the payoffs");
    NashEquilibrium nash;
    const std::size_t n = payoff.N;
    if (n == 0)
        return nash;
    nash.Value = GameValue(payoff);
    const EquilibriumSupport support = FindSupport(payoff);
    const Eigen::VectorXd played = MaximumEntropy(payoff, support);

    // Clamped: rounding may leave a played strategy a hair below zero.
    nash.Mass.assign(n, 0.0);
    for (std::size_t r = 0; r < support.Played.size(); ++r)
        nash.Mass[support.Played[r]] = std::max(0.0, played(static_cast<Eigen::Index>(r)));
    nash.Rating.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < n; ++k)
            nash.Rating[i] += payoff(i, k) * nash.Mass[k];
    nash.Exploitability = std::max(0.0, *std::max_element(nash.Rating.begin(), nash.Rating.end()));
    return nash;
}

} // namespace ormic
