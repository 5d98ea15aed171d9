// SPDX-License-Identifier: MIT
#include "kelm/insight/Hierarchy.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/LinesHost.h"

#include <QFileInfo>

namespace kelm
{

std::vector<long double> Synthesise(const std::vector<std::vector<long double>>& local,
                                    const std::vector<long double>& weights)
{
    std::vector<long double> overall(local.size(), 0.0L);
    for (size_t i = 0; i < local.size(); ++i) {
        long double priority = 0;
        for (size_t c = 0; c < weights.size(); ++c)
            priority += local[i][c] * weights[c];
        overall[i] = priority;
    }
    return overall;
}

THierarchy LoadHierarchy(const QString& path, QChar separator, const EigenSolver& solver)
{
    LinesHost host(LinesHost::AnswerFor(path, true), separator);
    TCommandState state;
    state.Solver = solver;
    mmGroupClick(state, host);

    THierarchy hierarchy;
    hierarchy.Folder = state.BaseFolder;
    hierarchy.EntryCount = static_cast<int>(state.HierarchyFiles.size());
    if (hierarchy.EntryCount < 3)
        return hierarchy;

    hierarchy.Analysed = true;
    const int criteria = state.CriteriaCount;
    const int objects = state.ObjectCount;
    hierarchy.Goal = state.ItemNames.value(0);
    hierarchy.Criteria = state.ItemNames.mid(1, state.CriteriaNameCount);
    hierarchy.Objects = state.ItemNames.mid(state.CriteriaNameCount + 1, objects);

    const char separatorByte = SeparatorByte(separator);
    for (int p = 0; p < hierarchy.EntryCount; ++p) {
        THierarchyMatrix matrix;
        matrix.Path = state.HierarchyFiles[p];
        matrix.File = QFileInfo(matrix.Path).fileName();
        matrix.Criterion = p;
        TMatrixFile file = ReadMatrixFile(matrix.Path, separatorByte);
        CompleteJudgementMatrix(file.RawMatrix, file.Order);
        matrix.Analysis = AnalyseMatrix(file.RawMatrix, file.Order, solver);
        hierarchy.Matrices.push_back(std::move(matrix));
    }

    hierarchy.CriteriaWeights.resize(size_t(criteria));
    for (int c = 0; c < criteria; ++c)
        hierarchy.CriteriaWeights[size_t(c)] = state.CriteriaWeights[size_t(c)];
    hierarchy.LocalPriorities.assign(size_t(objects), std::vector<long double>(size_t(criteria)));
    for (int i = 0; i < objects; ++i)
        for (int c = 0; c < criteria; ++c)
            hierarchy.LocalPriorities[size_t(i)][size_t(c)] =
                state.ObjectWeights[size_t(i)][size_t(c)];
    hierarchy.Overall = Synthesise(hierarchy.LocalPriorities, hierarchy.CriteriaWeights);
    hierarchy.Ranking = RankOrder(hierarchy.Overall);
    return hierarchy;
}

} // namespace kelm
