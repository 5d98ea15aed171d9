// SPDX-License-Identifier: MIT
#include "kelm/analysis/Plausibility.h"

#include <charconv>
#include <cmath>

namespace kelm
{

namespace
{

/// The shortest text that reads back as the same double.
std::string Shortest(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool PositiveReciprocal(const TReal2DArray& matrix, int order)
{
    if (order < 1 || matrix.size() < size_t(order))
        return false;
    for (int i = 0; i < order; ++i) {
        const std::vector<double>& row = matrix[size_t(i)];
        if (row.size() < size_t(order) || row[size_t(i)] != 1)
            return false;
        for (int j = i + 1; j < order; ++j) {
            const double a = row[size_t(j)];
            const double b = matrix[size_t(j)][size_t(i)];
            if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b))
                return false;
            if (!(std::fabs(static_cast<long double>(a) * b - 1) <= 1e-9L))
                return false;
        }
    }
    return true;
}

} // namespace

ImplausibleFigures::ImplausibleFigures(int order, long double lambdaMax, int item,
                                       long double priority, double smallest, double largest)
    : ArithmeticError(MessageOf(PlatformError::InvalidOperation)), Order(order),
      LambdaMax(lambdaMax), Item(item), Priority(priority), Smallest(smallest), Largest(largest)
{
}

std::string ImplausibleFigures::Explanation() const
{
    const std::string what = Item > 0 ? "the priority " + Shortest(double(Priority)) + " of item " +
                                            std::to_string(Item) + " is not positive"
                                      : "lambda max " + Shortest(double(LambdaMax)) +
                                            " is below the order " + std::to_string(Order);
    return what + ", which a positive reciprocal matrix cannot have; its judgements range from " +
           Shortest(Smallest) + " to " + Shortest(Largest) +
           ", beyond the precision of the analysis";
}

void CheckPlausible(const TReal2DArray& matrix, int order, long double lambdaMax,
                    const std::vector<long double>& priorities)
{
    if (!PositiveReciprocal(matrix, order))
        return;
    int item = 0;
    for (size_t k = 0; k < priorities.size() && item == 0; ++k)
        if (!(priorities[k] > 0))
            item = int(k) + 1;
    if (item == 0 && !(lambdaMax < order * (1 - PlausibleSlack)))
        return;
    double smallest = 1;
    double largest = 1;
    for (int i = 0; i < order; ++i)
        for (int j = 0; j < order; ++j) {
            smallest = std::fmin(smallest, matrix[size_t(i)][size_t(j)]);
            largest = std::fmax(largest, matrix[size_t(i)][size_t(j)]);
        }
    throw ImplausibleFigures(order, lambdaMax, item, item > 0 ? priorities[size_t(item) - 1] : 0,
                             smallest, largest);
}

} // namespace kelm
