#include "ratings/squarematrix.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ormic {

void CheckSquare(const SquareMatrix &m, std::string_view what)
{
    if (m.Values.size() != m.N * m.N) {
        std::ostringstream message;
        message << what << ": a " << m.N << " x " << m.N << " matrix needs " << m.N * m.N << " values, not "
                << m.Values.size();
        throw std::invalid_argument(message.str());
    }
    for (std::size_t i = 0; i < m.N; ++i) {
        for (std::size_t j = 0; j < m.N; ++j) {
            if (!std::isfinite(m(i, j))) {
                std::ostringstream message;
                message << what << ": entry (" << i << ", " << j << ") is " << m(i, j) << ", not a finite number";
                throw std::invalid_argument(message.str());
            }
        }
    }
}

void CheckAntisymmetric(const SquareMatrix &m, std::string_view what)
{
    CheckSquare(m, what);
    for (std::size_t i = 0; i < m.N; ++i) {
        for (std::size_t j = i; j < m.N; ++j) {
            if (std::abs(m(i, j) + m(j, i)) > 1e-12) {
                std::ostringstream message;
                message.precision(17);
                message << what << ": the matrix must be antisymmetric, but entry (" << i << ", " << j << ") is "
                        << m(i, j) << " and entry (" << j << ", " << i << ") is " << m(j, i);
                throw std::invalid_argument(message.str());
            }
        }
    }
}

} // namespace ormic
