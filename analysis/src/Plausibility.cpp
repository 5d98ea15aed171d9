// SPDX-License-Identifier: MIT
#include "kelm/analysis/Plausibility.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelm
{

namespace
{

/// The shortest text that reads back as the same double.
std::string Shortest(double value)
{
    // The shortest form of a double takes at most 24 characters, as -2.2250738585072014e-308 does,
    // so the conversion fits and only the end pointer is read.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool PositiveReciprocal(const TReal2DArray& matrix, int order)
{
    if (order < 1 || !IsReciprocal(matrix, order))
        return false;
    // A pair whose product is near 1 has one sign; infinities and NaNs fail the product.
    for (int i = 0; i < order; ++i)
        for (int j = i + 1; j < order; ++j)
            if (!(matrix[size_t(i)][size_t(j)] > 0))
                return false;
    return true;
}

/// Below this lambda max a positive reciprocal matrix of the order cannot be, even allowing
/// for rounding.
long double PlausibleFloor(int order)
{
    return order * (1 - PlausibleSlack);
}

} // namespace

// Checks the leading order x order block: the diagonal must be exactly 1 and each mirrored pair
// must multiply to 1 within 1e-9. An order of 0 or less passes, which is why PositiveReciprocal
// tests the order itself. Signs are not looked at: -2 and -0.5 pass here.
bool IsReciprocal(const TReal2DArray& matrix, int order)
{
    if (matrix.size() < size_t(std::max(order, 0)))
        return false;
    for (int i = 0; i < order; ++i) {
        const std::vector<double>& row = matrix[size_t(i)];
        if (row.size() < size_t(order) || row[size_t(i)] != 1)
            return false;
        for (int j = i + 1; j < order; ++j) {
            // The cell is widened before the multiplication, so the product is not first rounded
            // to double. For example, 3 and 0.3333 give 0.9999, which is 1e-4 off and fails.
            const long double product =
                static_cast<long double>(row[size_t(j)]) * matrix[size_t(j)][size_t(i)];
            if (!(std::fabs(product - 1) <= 1e-9L))
                return false;
        }
    }
    return true;
}

// Lifts a lambda max that rounding left just under n, the least value a positive reciprocal matrix
// can have. A figure below the floor comes back unchanged, so that CheckPlausible can still reject
// it; so does a NaN.
long double AtLeastOrder(long double lambda, const TReal2DArray& matrix, int order)
{
    // Only a figure just below n is looked at: every other one costs a comparison.
    if (!(lambda < order) || !(lambda >= PlausibleFloor(order)) ||
        !PositiveReciprocal(matrix, order))
        return lambda;
    return order;
}

ImplausibleFigures::ImplausibleFigures(int order, long double lambdaMax, int item,
                                       long double priority, double smallest, double largest)
    : ArithmeticError(MessageOf(PlatformError::InvalidOperation)), Order(order),
      LambdaMax(lambdaMax), Item(item), Priority(priority), Smallest(smallest), Largest(largest)
{
}

std::string ImplausibleFigures::Explanation() const
{
    // Item counts from 1; 0 means that lambda max is the figure at fault.
    const std::string what = Item > 0 ? "the priority " + Shortest(double(Priority)) + " of item " +
                                            std::to_string(Item) + " is not positive"
                                      : "lambda max " + Shortest(double(LambdaMax)) +
                                            " is below the order " + std::to_string(Order);
    return what + ", which a positive reciprocal matrix cannot have; its judgements range from " +
           Shortest(Smallest) + " to " + Shortest(Largest) +
           ", beyond the precision of the analysis";
}

// Throws ImplausibleFigures when a positive reciprocal matrix has a priority that is not positive
// or a lambda max below the floor. For other matrices such figures can be genuine, so they pass
// unchecked.
void CheckPlausible(const TReal2DArray& matrix, int order, long double lambdaMax,
                    const std::vector<long double>& priorities)
{
    if (!PositiveReciprocal(matrix, order))
        return;
    int item = 0;
    // Stops at the first offender: priorities 0.7, -0.1, 0.4 give item 2. The negated comparison
    // catches a NaN too.
    for (size_t k = 0; k < priorities.size() && item == 0; ++k)
        if (!(priorities[k] > 0))
            item = int(k) + 1;
    if (item == 0 && !(lambdaMax < PlausibleFloor(order)))
        return;
    // Starting from 1 does not distort the range, because the diagonal cells are 1.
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
