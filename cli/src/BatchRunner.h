// SPDX-License-Identifier: MIT
#pragma once

// batch's inputs analysed on worker threads and handed to the writer in input order. The
// inputs arrive while they are found: a folder's entries go to a pool as the listing gives
// them, where idle workers may analyse them at once, and take their places once the
// folder's name order is settled. Only a bounded window of results is held: the inputs
// within a window of the next one to write, and a bounded number analysed from the pool.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelm::cli
{

/// One input: a matrix file or hierarchy folder to analyse, or a folder argument that could
/// not be listed, with the message of its error record.
struct Input {
    QString Path;
    std::optional<QString> Error;
    /// The entry of a listed folder, known to be a regular file: read without another look.
    bool Listed = false;
};

/// The result of one input: the text to write and whether it failed.
struct Outcome {
    std::string Text;
    bool Failed = false;
    /// CSV only: Text without the last column, the path's bytes.
    std::string WithoutBytes;
};

/// text made bytes, in text's own allocation where it is large enough; otherwise in a new
/// one with a little room to spare, so that the next text of about the same size fits too.
void SetText(std::string& text, std::string_view bytes);

class TBatchRunner
{
public:
    /// Fills the outcome of an input. The outcome is one written before and handed back to
    /// the worker that made it, its texts emptied but their allocations kept: in steady state
    /// no result is allocated, and none is freed by another thread than the one that made
    /// it (which would take that thread's allocator arena and make the two contend).
    using Analyser = std::function<void(const Input&, Outcome&)>;
    using Writer = std::function<void(size_t, const Outcome&)>;

    /// At most jobs workers, started as there is work for them; where no thread can be made
    /// (a process limit) the inputs are analysed by Write's thread.
    TBatchRunner(int jobs, Analyser analyse);
    /// Stops the workers (after their current input) and joins them.
    ~TBatchRunner();
    TBatchRunner(const TBatchRunner&) = delete;
    TBatchRunner& operator=(const TBatchRunner&) = delete;

    /// The next input in order.
    void Append(Input input);
    /// A folder is listed: its path, ending in its separator, to which the names of its
    /// entries are added.
    void BeginPool(const QString& folder);
    /// A name kept for as long as the runner lives, where an entry of the pool may name it;
    /// not to be called while Write runs.
    QStringView Keep(QStringView name);
    /// Entries of the folder being listed (names that Keep gave, of regular files), in the
    /// listing's order, numbered from 0 on in the order they are added. Added a few at a
    /// time, so that the listing takes the lock and wakes workers once for many entries;
    /// names is left empty.
    void AddToPool(std::vector<QStringView>& names);
    /// The folder's entries, in the order given by their numbers, become the next inputs.
    void EndPool(const std::vector<size_t>& order);
    /// No more inputs; the number there are.
    size_t Finish();
    /// Hands every outcome to write in input order, after Finish.
    void Write(const Writer& write);

private:
    enum class State : char { Waiting, Taken, Done };
    /// An outcome and the worker that made it, to which it goes back once written.
    struct Held {
        Outcome Result;
        size_t Worker = 0;
    };
    /// A worker's outcomes written and handed back, on a cache line of its own.
    struct alignas(64) Spare {
        std::vector<std::unique_ptr<Held>> Outcomes;
    };
    /// An input and, once analysed, its outcome; reset once written. Small, since there is
    /// one for every file of a folder: an entry of a folder is its name and the folder's
    /// number, an argument only its number.
    struct Entry {
        QStringView Name;
        std::uint32_t Argument = 0; ///< in arguments_
        State Progress = State::Waiting;
        /// Analysed from the pool, ahead of the name order.
        bool Early = false;
        /// Of a listing that failed half-way and left out of the order: never written.
        bool Dropped = false;
        std::unique_ptr<Held> Result;
    };

    /// The input an entry stands for.
    Input InputOf(const Entry& entry) const;

    /// The worker numbered worker.
    void Work(size_t worker);
    /// What one worker keeps from one piece of work to the next.
    struct WorkerState;
    /// Analyses the entries a worker took, the lock released meanwhile; empties taken.
    void Analyse(WorkerState& state, std::unique_lock<std::mutex>& lock);
    /// Hands the outcomes written back to their workers; under the lock.
    void GiveBack(std::vector<std::unique_ptr<Held>>& written);
    /// Starts more workers where there is more work than idle workers; under the lock.
    void MaybeStart();
    /// Inputs a worker may take now; under the lock.
    size_t Available() const;
    /// Whether a worker may take the next input in order, or one of the folder being
    /// listed; under the lock.
    bool InOrderOpen() const;
    bool EarlyOpen() const;
    /// chunk, or fewer where the last result's size says more would go past budget.
    size_t TakeLimit(size_t chunk, size_t budget) const;

    const Analyser analyse_;
    size_t jobs_;
    /// How far ahead of the next input to write a worker may go.
    size_t window_;
    /// How many results analysed ahead of the name order are held at most.
    size_t earlyCap_;
    /// The bytes of the results analysed and not yet written and handed back: held under a
    /// budget as well as the counts above, so that large results (a matrix of order 200
    /// is a line of most of a megabyte) keep the memory as flat as small ones.
    size_t heldBytes_ = 0;
    /// The bytes of the last result, to size a worker's next take by.
    size_t lastBytes_ = 0;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ready_;
    /// Every input as it was found; a deque, so that an entry stays where it is.
    std::deque<Entry> entries_;
    /// The arguments' inputs, and each listed folder's path as an input.
    std::deque<Input> arguments_;
    /// The kept names, in blocks that stay where they are.
    std::vector<std::unique_ptr<char16_t[]>> names_;
    size_t namesBlock_ = 0; ///< the size of the last block
    size_t namesUsed_ = 0;  ///< and how much of it is taken
    /// The entries in input order.
    std::vector<size_t> order_;
    bool poolOpen_ = false;
    size_t poolStart_ = 0; ///< the first entry of the folder being listed
    size_t poolNext_ = 0;  ///< the next of its entries a worker may take early
    size_t early_ = 0;     ///< early results not yet written
    size_t next_ = 0;      ///< the next position of order_ a worker takes
    size_t written_ = 0;   ///< positions written
    bool complete_ = false;
    bool stop_ = false;
    bool writerWaiting_ = false;
    /// Workers waiting for work, and those started that have not yet taken any.
    size_t workersWaiting_ = 0;
    std::vector<std::thread> workers_;
    /// Each worker's outcomes handed back, one for each of jobs_.
    std::vector<Spare> spare_;
};

} // namespace kelm::cli
