// SPDX-License-Identifier: MIT
#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/model/NumberFormat.h"

#include "ResultLabels.h"

namespace kelm
{

namespace
{

// Number and Column share this width, which keeps figures under their headings.
constexpr int NumberWidth = 9;

// Visits a node before its children. The path ends with the node's own name and leaves out the
// root's. It is one list changed in place, so a visitor that wants to keep it must copy or join it
// during the call.
void Visit(const TTreeNode& node, QStringList& path,
           const std::function<void(const TTreeNode&, const QStringList&)>& visit)
{
    visit(node, path);
    for (const TTreeNode& child : node.Children) {
        path.append(child.Name);
        Visit(child, path, visit);
        path.removeLast();
    }
}

QString Labels(const std::vector<int>& items)
{
    QStringList labels;
    for (const int item : items)
        labels << ObjectLabel(item);
    return labels.join(QLatin1Char(' '));
}

// Builds the report by appending section after section to lines_. Neither lines_ nor paths_ is
// ever cleared, so one object serves one call of Lines(). The tree and the analysis are held by
// reference and must outlive the writer.
class Writer
{
public:
    Writer(const TDecisionTree& tree, const TTreeAnalysis& analysis, const TNumberStyle& style)
        : tree_(tree), analysis_(analysis), style_(style)
    {
    }

    QStringList Lines()
    {
        lines_ << QStringLiteral("       Цель анализа - ") + tree_.Goal;
        Nodes();
        Leaves();
        Overall();
        CopyTest();
        lines_ << CompletedMatricesText(tree_, style_);
        if (!tree_.Warnings.isEmpty()) {
            lines_ << QString() << QStringLiteral("[Предупреждения]");
            lines_ << tree_.Warnings;
        }
        return lines_;
    }

private:
    QString Number(long double value) const { return style_.Fixed(value, NumberWidth, 3); }
    // A text longer than the width is not cut; it pushes the rest of its line to the right.
    static QString Column(const QString& text) { return text.rightJustified(NumberWidth); }

    void Nodes()
    {
        // The first pass over the tree finds the width of the name column, the second prints. It
        // starts from 4, the length of the heading "Узел". A ten-letter name two levels down needs
        // 2 * 2 + 10 = 14.
        int width = 4;
        ForEachNode(tree_, [&](const TTreeNode& node, const QStringList& path) {
            width = std::max(width, int(2 * path.size() + node.Name.size()));
        });
        lines_ << QString() << QStringLiteral("[Дерево иерархии]")
               << QStringLiteral("Узел").leftJustified(width) + Column(QStringLiteral("Лок.вес")) +
                      Column(QStringLiteral("Глоб.вес")) + Column(QStringLiteral("Max")) +
                      Column(QStringLiteral("ОС"));
        // Set once a node gets its star, so that the footnote explaining the star appears only
        // when there is one.
        bool marked = false;
        ForEachNode(tree_, [&](const TTreeNode& node, const QStringList& path) {
            QString line =
                (QString(2 * path.size(), QLatin1Char(' ')) + node.Name).leftJustified(width) +
                Number(node.LocalWeight) + Number(node.GlobalWeight);
            const TMatrixAnalysis& a = node.Matrix.Analysis;
            // Without convergence the message takes the place of both figures and no star is
            // given. A converged matrix that has no ratio shows a dash instead.
            if (!a.Converged) {
                line += QStringLiteral("  Алгоритм не сошелся!!!");
            } else {
                // The CR of a completion is approximate: "≈" before it.
                line += Number(a.LambdaMax) + (a.ConsistencyRatio
                                                   ? Column(ApproximateMark(node.Matrix) +
                                                            style_.Fixed(*a.ConsistencyRatio, 0, 3))
                                                   : Column("-"));
                if (Inconsistent(node)) {
                    line += QStringLiteral(" *");
                    marked = true;
                }
            }
            lines_ << line;
        });
        lines_ << QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)");
        if (marked)
            lines_ << QStringLiteral("* ОС>0.1 - отношение согласованности неприемлемо");
    }

    // Leaves are numbered in the order of the tree walk. The table heads its columns with these
    // numbers, and the list after it tells which path each number stands for.
    void Leaves()
    {
        // Has to come before the loops below, because it also fills paths_, which the list of
        // leaves reads.
        const std::vector<const TTreeNode*> leaves = CollectLeaves();
        lines_ << QString() << QStringLiteral("[Приоритеты объектов по листьям]");
        QString header = QStringLiteral("   ");
        for (size_t l = 0; l < leaves.size(); ++l)
            header += Column(QStringLiteral("Л.%1").arg(l + 1));
        lines_ << header;
        for (int i = 0; i < tree_.Objects.size(); ++i) {
            QString row = ObjectLabel(i + 1).leftJustified(3);
            // Local priorities are stored by object first and leaf second, so column l must mean
            // the same leaf there as in the walk.
            for (size_t l = 0; l < leaves.size(); ++l)
                row += Number(tree_.LocalPriorities.at(size_t(i)).at(l));
            lines_ << row;
        }
        lines_ << QString() << QStringLiteral("[Листья]");
        for (size_t l = 0; l < leaves.size(); ++l)
            lines_ << FormatInt(int(l + 1), 2) + QStringLiteral(". ") + paths_[l];
    }

    void Overall()
    {
        // Holds the longest mode name, "мультипликативный" with 17 letters, and two spaces after
        // it.
        constexpr int ModeWidth = 19;
        lines_ << QString() << QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]");
        QString header = QString(ModeWidth, QLatin1Char(' '));
        for (int i = 0; i < tree_.Objects.size(); ++i)
            header += Column(ObjectLabel(i + 1));
        lines_ << header;
        for (const TModeSynthesis& mode : analysis_.Modes) {
            QString row = SynthesisModeText(mode.Mode).leftJustified(ModeWidth);
            for (const long double p : mode.Overall)
                row += Number(p);
            lines_ << row;
        }
        lines_ << QString() << QStringLiteral("[Сортированный вектор приоритетов]");
        for (const TModeSynthesis& mode : analysis_.Modes)
            lines_ << SynthesisModeText(mode.Mode).leftJustified(ModeWidth) + Labels(mode.Ranking);
        // With a single mode there is nothing to compare, so neither sentence is printed.
        if (analysis_.Modes.size() > 1)
            lines_ << (analysis_.ModeDependentRanking
                           ? QStringLiteral("Ранжировка зависит от режима синтеза.")
                           : QStringLiteral("Ранжировка одна во всех режимах."));
        lines_ << QString() << QStringLiteral("[Объекты оценки]");
        for (int i = 0; i < tree_.Objects.size(); ++i)
            lines_ << FormatInt(i + 1, 2) + QStringLiteral(". ") + tree_.Objects[i];
    }

    // A test that was not run and a test that found nothing differ: the first leaves out the
    // section, the second prints the heading and the sentence that no copy changes the order.
    void CopyTest()
    {
        if (!analysis_.CopyTest)
            return;
        lines_ << QString() << QStringLiteral("[Проверка копией (Белтон и Гир)]");
        bool any = false;
        for (const TCopyTestResult& result : *analysis_.CopyTest) {
            // Only copies that reversed some pair get a line; any remembers whether there was one.
            if (result.Reversed.empty())
                continue;
            any = true;
            QStringList pairs;
            for (const auto& [i, j] : result.Reversed)
                pairs << ObjectLabel(i) + QLatin1Char('-') + ObjectLabel(j);
            lines_ << QStringLiteral("Копия %1, %2: %3 -> %4; обращены %5")
                          .arg(ObjectLabel(result.CopyOf), SynthesisModeText(result.Mode),
                               Labels(result.OrderBefore), Labels(result.OrderAfter),
                               pairs.join(QStringLiteral(", ")));
        }
        if (!any)
            lines_ << QStringLiteral("Копия любого объекта не меняет порядок остальных.");
    }

    // Fills the returned list and paths_ in step, so index l means the same leaf in both. A second
    // call would append all the paths again. The pointers lead into the tree.
    std::vector<const TTreeNode*> CollectLeaves()
    {
        std::vector<const TTreeNode*> leaves;
        ForEachNode(tree_, [&](const TTreeNode& node, const QStringList& path) {
            if (!node.Leaf)
                return;
            leaves.push_back(&node);
            paths_ << path.join(QStringLiteral(" / "));
        });
        return leaves;
    }

    const TDecisionTree& tree_;
    const TTreeAnalysis& analysis_;
    // Held by value, unlike the tree and the analysis.
    TNumberStyle style_;
    QStringList paths_;
    QStringList lines_;
};

} // namespace

// The root is visited first, with an empty path; a child of the root gets a path of one name, so
// the length of the path is the depth.
void ForEachNode(const TDecisionTree& tree,
                 const std::function<void(const TTreeNode&, const QStringList&)>& visit)
{
    QStringList path;
    Visit(tree.Root, path, visit);
}

// False when the iteration did not converge or there is no ratio, so false does not mean that the
// matrix is consistent. A ratio equal to the limit still passes, in line with the "ОС<=0.1"
// footnote of the report.
bool Inconsistent(const TTreeNode& node)
{
    const TMatrixAnalysis& a = node.Matrix.Analysis;
    return a.Converged && a.ConsistencyRatio && *a.ConsistencyRatio > 0.1L;
}

// These are the words for readers; SynthesisModeName gives the names used in JSON. As there, the
// distributive word also serves a value outside the enumeration.
QString SynthesisModeText(TSynthesisMode mode)
{
    switch (mode) {
    case TSynthesisMode::Ideal:
        return QStringLiteral("идеальный");
    case TSynthesisMode::Multiplicative:
        return QStringLiteral("мультипликативный");
    case TSynthesisMode::Distributive:
        break;
    }
    return QStringLiteral("дистрибутивный");
}

QStringList TreeText(const TDecisionTree& tree, const TTreeAnalysis& analysis,
                     const TNumberStyle& style)
{
    return Writer(tree, analysis, style).Lines();
}

} // namespace kelm
