// SPDX-License-Identifier: MIT
#pragma once

// How far the criteria weights of a hierarchy can move before its ranking changes: one-way
// sensitivity, the rank reversals of Triantaphyllou & Sanchez (1997), the critical criteria
// and the most critical judgement of performance. Everything is a closed form over the
// weights W_k, the local priorities a_ik, the overall priorities P_i and the ranking, so the
// whole analysis costs a few passes over the pairs of objects and no sampling.
//
// Numbering: criteria and objects count from 1 in every field below ("i above j" means that
// object i precedes object j in the ranking).

#include "kelm/insight/Hierarchy.h"

#include <functional>
#include <optional>
#include <vector>

namespace kelm
{

/// Where the one-way lines of two objects meet: objects I < J have equal overall priorities
/// when the criterion's weight is X (in [0, 1]); AheadAbove (I or J) leads for weights above X.
struct TCrossing {
    long double X = 0;
    int I = 0;
    int J = 0;
    int AheadAbove = 0;
};

/// A closed range [Lo, Hi] of the criterion's weight.
struct TWeightInterval {
    long double Lo = 0;
    long double Hi = 1;
};

/// One point of the one-way curves: the overall priorities of the objects 1..M at weight X.
struct TCurvePoint {
    long double X = 0;
    std::vector<long double> Overall;
};

/// A rank reversal of the pair I above J through criterion k's weight. Changing W_k to
/// W_k - Delta with the other weights kept makes P_I = P_J; Delta > 0 is a decrease.
/// NewWeight is the same reversal on the normalised weight (the x of the one-way chart).
/// A value that is undefined is empty: Delta when a_Ik = a_Jk, the percentages when W_k = 0,
/// NewWeight and the changes when Delta = 1 or x* lies outside [0, 1] (an infeasible row);
/// everything when the criterion cannot be varied.
struct TReversal {
    int Criterion = 0;
    int I = 0;
    int J = 0;
    std::optional<long double> Delta;
    /// 100 Delta / W_k.
    std::optional<long double> DeltaPercent;
    /// Delta <= W_k (never when Delta is undefined).
    bool Feasible = false;
    /// x* = (W_k - Delta) / (1 - Delta), its change x* - W_k and that in percent of W_k.
    std::optional<long double> NewWeight;
    std::optional<long double> WeightChange;
    std::optional<long double> WeightChangePercent;
    /// I is the top object of the ranking.
    bool TopPair = false;
};

/// The criticality degree D_k (the smallest |Delta%| of the criterion's feasible rows; empty
/// when there is none) and the sensitivity coefficient 1/D_k (0 when no row is feasible,
/// empty with Tie when D_k = 0).
struct TCriticality {
    int Criterion = 0;
    std::optional<long double> Degree;
    std::optional<long double> Coefficient;
    bool Tie = false;
};

/// Everything about one criterion k. The lines of the one-way chart are
/// P_i(x) = x a_ik + (1 - x) r_ik (OverallAt), so a window can draw or probe any x without
/// running the analysis again.
struct TCriterionSensitivity {
    int Criterion = 0;
    long double Weight = 0;
    /// False when W_k is 1 (the other weights are 0 and have no proportions to keep): the
    /// intervals, the rest priorities and the curve are then empty and every reversal row
    /// holds no figures.
    bool Variable = true;
    /// a_ik and r_ik = (P_i - W_k a_ik) / (1 - W_k) of the objects 1..M (Rest empty when the
    /// criterion cannot be varied).
    std::vector<long double> Local;
    std::vector<long double> Rest;
    /// Every crossing in [0, 1], sorted by X, then I, then J.
    std::vector<TCrossing> Crossings;
    /// The weights around W_k for which the current top object stays first, and for which the
    /// whole ranking stays: bounded by the nearest crossings below and above W_k (of the top
    /// object, of any pair), 0 and 1 where there is none.
    std::optional<TWeightInterval> TopStays;
    std::optional<TWeightInterval> RankingStays;
    /// The pairs i above j in ranking order: i at each ranking position, j at each later one.
    std::vector<TReversal> Reversals;
    TCriticality Criticality;
    /// Groups of objects (ascending numbers, each group of two or more) whose priorities are
    /// equal for every x: the same a_ik and r_ik within 1e-9 relative. No crossing separates
    /// them, so TopStays alone would say that the top object stays first where it shares
    /// the first place throughout.
    std::vector<std::vector<int>> TiedThroughout;
    /// With curves asked for and kept (TSensitivityOptions::KeepPoints): the steps + 1 evenly
    /// spaced weights from 0 to 1 and W_k itself, ascending (W_k once when it is one of
    /// them), where P(W_k) is the overall P. VisitCurve gives the same points either way.
    std::vector<TCurvePoint> Curve;
};

/// The reversal chosen as critical by one measure, and where it is among the rows.
struct TCriticalReversal {
    int Criterion = 0;
    int I = 0;
    int J = 0;
    long double Delta = 0;
    std::optional<long double> DeltaPercent;
    std::optional<long double> NewWeight;
    std::optional<long double> WeightChange;
};

/// The critical criteria: the feasible reversal with the smallest |Delta%| (Percent*), |Delta|
/// (Absolute*) or |x* - W_k| (Normalised*), among the pairs of the top object (*Top) or all
/// pairs (*Any). Sizes within 1e-9 relative tie, and ties go to the lowest criterion, then
/// to the earlier row; rows without the measured figure take no part. Empty when no row
/// qualifies. PercentTop is Triantaphyllou & Sanchez's most critical criterion.
struct TCriticalCriteria {
    std::optional<TCriticalReversal> PercentTop;
    std::optional<TCriticalReversal> PercentAny;
    std::optional<TCriticalReversal> AbsoluteTop;
    std::optional<TCriticalReversal> AbsoluteAny;
    std::optional<TCriticalReversal> NormalisedTop;
    std::optional<TCriticalReversal> NormalisedAny;
};

/// The most critical judgement of performance: lowering a_Ik (I above J) by
/// Tau = (P_I - P_J) / (P_I - P_J + W_k (a_Jk - a_Ik + 1)), column k renormalised, makes J
/// reach I. The feasible one (0 <= Tau <= a_Ik) with the smallest |Tau%| = |100 Tau / a_Ik|.
struct TPerformanceReversal {
    int Criterion = 0;
    int I = 0;
    int J = 0;
    long double Tau = 0;
    long double TauPercent = 0;
};

struct TSensitivityOptions {
    TSensitivityOptions() = default;
    TSensitivityOptions(bool curves, int steps) : Curves(curves), Steps(steps) {}

    bool Curves = false;
    /// Intervals of the curves (at least 1).
    int Steps = 20;
    /// Keep the curves' points in TCriterionSensitivity::Curve. Off, the writers compute
    /// each point as they write it (VisitCurve), so that memory does not grow with Steps.
    bool KeepPoints = true;
};

struct TSensitivity {
    int CriteriaCount = 0;
    int ObjectCount = 0;
    /// Object numbers in ranking order, and the first of them (0 without objects).
    std::vector<int> Ranking;
    int Top = 0;
    /// Whether the curves were asked for (TSensitivityOptions::Curves), and their steps.
    bool Curves = false;
    int Steps = 0;
    /// One entry per criterion, criterion k at [k - 1].
    std::vector<TCriterionSensitivity> Criteria;
    TCriticalCriteria Critical;
    std::optional<TPerformanceReversal> Performance;
};

/// The analysis of weights W (C values), local priorities a (M rows of C), overall P (M) and
/// the ranking (object numbers, the rank sort's order). Sizes that disagree raise the range
/// check error; an arithmetic fault raises its arithmetic error.
TSensitivity AnalyseSensitivity(const std::vector<long double>& weights,
                                const std::vector<std::vector<long double>>& local,
                                const std::vector<long double>& overall,
                                const std::vector<int>& ranking,
                                const TSensitivityOptions& options = {});

/// The same over an analysed hierarchy.
TSensitivity AnalyseSensitivity(const THierarchy& hierarchy,
                                const TSensitivityOptions& options = {});

/// Criterion k (from 1) alone, for redrawing one criterion; the same figures as its entry in
/// AnalyseSensitivity. Its reversals and criticality take the ranking given.
TCriterionSensitivity AnalyseCriterion(const std::vector<long double>& weights,
                                       const std::vector<std::vector<long double>>& local,
                                       const std::vector<long double>& overall,
                                       const std::vector<int>& ranking, int criterion,
                                       const TSensitivityOptions& options = {});

/// Every crossing in [0, 1] of the lines P_i(x) = x local_i + (1 - x) rest_i of the objects
/// 1..M, sorted by X, then I, then J (TCriterionSensitivity::Crossings over its Local and
/// Rest). Sizes that disagree raise the range check error.
std::vector<TCrossing> LineCrossings(const std::vector<long double>& local,
                                     const std::vector<long double>& rest);

/// P_i(x) = x a_ik + (1 - x) r_ik of every object for the criterion's weight x (empty when the
/// criterion cannot be varied).
std::vector<long double> OverallAt(const TCriterionSensitivity& criterion, long double x);

/// The points of a criterion's curves in order, one at a time: those kept in its Curve, or
/// else each computed as it is visited (the steps of the analysis, overall its P at W_k).
/// Nothing for a criterion that cannot be varied.
void VisitCurve(const TCriterionSensitivity& criterion, int steps,
                const std::vector<long double>& overall,
                const std::function<void(const TCurvePoint&)>& visit);

/// All reversal rows, criterion by criterion.
std::vector<TReversal> AllReversals(const TSensitivity& sensitivity);

} // namespace kelm
