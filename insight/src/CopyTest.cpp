// SPDX-License-Identifier: MIT
#include "kelm/insight/CopyTest.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace kelm
{

namespace
{

/// The leaves of tree in depth-first order, to be given their copies.
void CollectLeaves(TWeightTree& node, std::vector<TWeightTree*>& leaves)
{
    // The pointers lead into the tree itself, so it must not be copied over or have its children
    // resized while they are in use.
    if (node.Leaf()) {
        leaves.push_back(&node);
        return;
    }
    for (TWeightTree& child : node.Children)
        CollectLeaves(child, leaves);
}

/// The priorities of a leaf as the tree keeps them: rounded to doubles, 0 where the
/// decomposition fails.
std::vector<long double> LeafPriorities(const TReal2DArray& matrix, const EigenSolver& solver)
{
    const TMatrixAnalysis analysis = AnalyseMatrix(matrix, int(matrix.size()), solver);
    // A decomposition that fails stores nothing, as in the tree itself.
    if (!analysis.Converged)
        return std::vector<long double>(matrix.size(), 0.0L);
    std::vector<long double> priorities;
    priorities.reserve(analysis.Priorities.size());
    for (const long double p : analysis.Priorities)
        priorities.push_back(ToDouble(p));
    return priorities;
}

// Drops the copy, which has the number objects + 1, and keeps the others in order: with 3 objects,
// {2, 4, 1, 3} becomes {2, 1, 3}.
std::vector<int> Originals(const std::vector<int>& ranking, int objects)
{
    std::vector<int> order;
    for (const int item : ranking)
        if (item <= objects)
            order.push_back(item);
    return order;
}

} // namespace

TReal2DArray WithCopy(const TReal2DArray& matrix, int j)
{
    const size_t n = matrix.size();
    if (j < 1 || size_t(j) > n)
        Raise(PlatformError::RangeCheck);
    // Maps the added last index back to object j, so the new row and column repeat its judgements.
    // With n = 3 and j = 2, index 3 reads row or column 1.
    const auto source = [&](size_t k) { return k == n ? size_t(j - 1) : k; };
    TReal2DArray extended(n + 1, TReal1DArray(n + 1));
    for (size_t r = 0; r <= n; ++r)
        for (size_t c = 0; c <= n; ++c)
            extended[r][c] = matrix[source(r)][source(c)];
    // The object and its copy are equally important, so both cells where they meet are 1.
    extended[size_t(j - 1)][n] = 1;
    extended[n][size_t(j - 1)] = 1;
    return extended;
}

std::vector<std::pair<int, int>> ReversedPairs(const std::vector<int>& before,
                                               const std::vector<int>& after)
{
    // Indexed by object number from 1, hence the extra slot. The numbers in after must not exceed
    // the size of before.
    std::vector<size_t> position(before.size() + 1);
    for (size_t p = 0; p < after.size(); ++p)
        position.at(size_t(after[p])) = p;
    std::vector<std::pair<int, int>> reversed;
    // Each pair starts with the object that stood higher before: {1, 2, 3} against {2, 1, 3} gives
    // (1, 2).
    for (size_t p = 0; p < before.size(); ++p)
        for (size_t q = p + 1; q < before.size(); ++q)
            if (position[size_t(before[p])] > position[size_t(before[q])])
                reversed.emplace_back(before[p], before[q]);
    return reversed;
}

std::vector<TCopyTestResult> RunCopyTest(const TCopyTestInput& input,
                                         const std::vector<TSynthesisMode>& modes,
                                         const EigenSolver& solver, const std::atomic<bool>* cancel)
{
    const int objects = ObjectCountOf(input.Tree);
    std::vector<TModeSynthesis> before;
    for (const TSynthesisMode mode : modes)
        before.push_back(Synthesise(input.Tree, mode));

    // The copies' priorities go into this duplicate, so the input tree stays as it was.
    TWeightTree copied = input.Tree;
    std::vector<TWeightTree*> leaves;
    CollectLeaves(copied, leaves);
    // Leaves and matrices are matched by position, so LeafMatrices must follow the depth-first
    // order of the leaves.
    if (leaves.size() != input.LeafMatrices.size())
        Raise(PlatformError::RangeCheck);

    // The leaves with each copy are analysed on as many threads as there are processors (the
    // bulk of the work: one decomposition per leaf and object); a thread that cannot be
    // started leaves its share to the others.
    const size_t count = size_t(objects);
    // Sized before the threads start. Each thread writes only the slots of the objects it has
    // drawn, so the slots need no lock.
    std::vector<std::vector<std::vector<long double>>> copies(count);
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic counter gives each object to one thread. Cancelling is noticed between
        // objects, not within one.
        for (size_t j = next++; j < size_t(objects); j = next++) {
            if (cancel && cancel->load())
                return;
            try {
                copies[j].reserve(leaves.size());
                // Several threads may call solver at once, so it must allow that.
                for (const TReal2DArray& matrix : input.LeafMatrices)
                    copies[j].push_back(LeafPriorities(WithCopy(matrix, int(j + 1)), solver));
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // until the threads are joined.
                errors[j] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    // hardware_concurrency may return 0, hence the floor of 1. The calling thread is one of the
    // number, so the loop below starts at 1.
    const size_t threads =
        std::min<size_t>(size_t(objects), std::max(1u, std::thread::hardware_concurrency()));
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    // The helpers hold references to the locals here, and their results may be read only after the
    // joins.
    for (std::thread& helper : helpers)
        helper.join();
    // The error of the lowest object number is raised, whichever thread failed first.
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    // After a cancel some slots may be unfilled, so this must return before they are used.
    if (cancel && cancel->load())
        return {};

    std::vector<TCopyTestResult> results;
    for (int j = 1; j <= objects; ++j) {
        // Every leaf is overwritten in each round, so nothing stays from the previous object; the
        // criteria weights do not change.
        for (size_t l = 0; l < leaves.size(); ++l)
            leaves[l]->Priorities = std::move(copies[size_t(j - 1)][l]);
        for (size_t m = 0; m < modes.size(); ++m) {
            TCopyTestResult result;
            result.Mode = modes[m];
            result.CopyOf = j;
            result.OrderBefore = before[m].Ranking;
            result.OrderAfter = Originals(Synthesise(copied, modes[m]).Ranking, objects);
            result.Reversed = ReversedPairs(result.OrderBefore, result.OrderAfter);
            results.push_back(std::move(result));
        }
    }
    return results;
}

} // namespace kelm
