// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace kelm
{

/// The undo history of a document edited in a window, kept as the document's state after
/// every edit: undoing an edit is going back to the state before it, whatever the edit was
/// (a cell, a name, a count that dropped rows along with their judgements). A window records
/// its state after each edit of the user's; Undo and Redo give the state to show.
///
/// The history knows which of its states was saved last, so that a window undone back to
/// it has nothing unsaved. A new edit after an undo drops the edits that were undone.
template <typename TState> class TEditHistory
{
public:
    explicit TEditHistory(TState initial) { Reset(std::move(initial)); }

    /// Starts again from state, saved and with nothing to undo, as after opening a file.
    void Reset(TState state)
    {
        steps_.clear();
        steps_.push_back({QString(), 0, std::move(state)});
        index_ = 0;
        saved_ = 0;
    }

    /// Records an edit named what that led to state; nothing when state is the current one.
    /// An edit with the merge key of the last one (not 0), recorded since the last save,
    /// replaces it: typing a goal letter by letter is one edit.
    void Record(const QString& what, TState state, int mergeKey = 0)
    {
        if (state == Step(index_).State)
            return;
        steps_.resize(size_t(index_ + 1));
        if (saved_ > index_)
            saved_ = -1; // the saved state was undone and is dropped with its redo
        if (mergeKey != 0 && index_ > 0 && index_ != saved_ && Step(index_).MergeKey == mergeKey) {
            Step(index_).State = std::move(state);
            return;
        }
        steps_.push_back({what, mergeKey, std::move(state)});
        ++index_;
    }

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return size_t(index_ + 1) < steps_.size(); }
    /// The names of the edits that Undo and Redo would take back or do again.
    QString UndoText() const { return CanUndo() ? Step(index_).What : QString(); }
    QString RedoText() const { return CanRedo() ? Step(index_ + 1).What : QString(); }

    /// Goes back before the last edit (or forward again); the state to show.
    const TState& Undo()
    {
        if (CanUndo())
            --index_;
        return Current();
    }
    const TState& Redo()
    {
        if (CanRedo())
            ++index_;
        return Current();
    }
    const TState& Current() const { return Step(index_).State; }

    /// The current state is the one just saved.
    void MarkSaved() { saved_ = index_; }
    bool IsSaved() const { return saved_ == index_; }

    /// Changes every state alike, as when a part of the document was saved elsewhere and
    /// no undo should bring its old contents back.
    template <typename F> void ForEachState(F change)
    {
        for (TStep& step : steps_)
            change(step.State);
    }

private:
    struct TStep {
        QString What;
        int MergeKey = 0;
        TState State;
    };

    TStep& Step(std::ptrdiff_t index) { return steps_[size_t(index)]; }
    const TStep& Step(std::ptrdiff_t index) const { return steps_[size_t(index)]; }

    std::vector<TStep> steps_;
    std::ptrdiff_t index_ = 0;
    /// The step saved last, or -1 when it is no longer in the history.
    std::ptrdiff_t saved_ = 0;
};

} // namespace kelm
