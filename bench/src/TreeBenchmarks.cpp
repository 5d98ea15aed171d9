// SPDX-License-Identifier: MIT
// Decision trees: the depth-4 tree of 40 leaves and 15 objects loaded and analysed in every
// mode with the copy test (kelm-cli tree --mode=all --copy-test without the process), and the
// sensitivity at a node (what the window recomputes when a node is picked), at the goal and
// at a node of the third level.
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/model/TreeLoading.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kelm::bench
{

void RegisterTreeBenchmarks()
{
    const QString folder = SampleDir() + QStringLiteral("t40x15");
    benchmark::RegisterBenchmark("Tree/AllModesAndCopyTest/t40x15", [folder](
                                                                        benchmark::State& state) {
        TTreeOptions options;
        options.Modes.assign(std::begin(AllSynthesisModes), std::end(AllSynthesisModes));
        options.CopyTest = true;
        for (auto _ : state) {
            const TDecisionTree tree = LoadTree(folder, TNumberStyle()).Get();
            benchmark::DoNotOptimize(TreeJson(tree, AnalyseTree(tree, options)).size());
        }
    })->Unit(benchmark::kMillisecond);

    const auto weights =
        std::make_shared<const TWeightTree>(WeightsOf(LoadTree(folder, TNumberStyle()).Get()).Tree);
    TSensitivityOptions curves;
    curves.Curves = true;
    for (const auto& [name, path] :
         {std::pair{"goal", std::vector<int>{}}, std::pair{"level3", std::vector<int>{2, 3}}})
        benchmark::RegisterBenchmark(
            (std::string("Tree/NodeSensitivity/") + name).c_str(),
            [weights, path, curves](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(
                        AnalyseNodeSensitivity(*weights, path, TSynthesisMode::Distributive, curves)
                            .Analysis.Criteria.size());
            })
            ->Unit(benchmark::kMicrosecond);
}

} // namespace kelm::bench
