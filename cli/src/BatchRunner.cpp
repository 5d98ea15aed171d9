// SPDX-License-Identifier: MIT
#include "BatchRunner.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <system_error>

namespace kelm::cli
{

TBatchRunner::TBatchRunner(int jobs, Analyser analyse)
    // A worker the system preempts (on a machine others use too) holds back the writer at
    // its input: the others go on for as long as the window lasts, a few milliseconds of
    // their work with 256 inputs a job (up to 4,096). Results analysed ahead of the name
    // order while a folder is listed and sorted: 2,048. Both within HeldBudget's bytes.
    : analyse_(std::move(analyse)), jobs_(size_t(std::max(jobs, 1))),
      window_(std::min<size_t>(jobs_ * 256, 4096)), earlyCap_(2048), spare_(jobs_)
{
    // Qt caches the program's path on first use without a lock; the hierarchy command asks
    // for it, so it is asked here before any worker can.
    if (jobs_ > 1)
        QCoreApplication::applicationDirPath();
}

TBatchRunner::~TBatchRunner()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

namespace
{

/// The most bytes of results held for the writer (six order-9 results in seven of them are
/// JSON lines of about 2.6 kB): beyond it workers take only the input the writer waits
/// for. Results analysed early, from a folder still being listed, have two thirds of it.
constexpr size_t HeldBudget = size_t(6) << 20;
constexpr size_t EarlyBudget = HeldBudget / 3 * 2;

/// The bytes an outcome holds.
size_t BytesOf(const Outcome& outcome)
{
    return outcome.Text.size() + outcome.WithoutBytes.size();
}

} // namespace

bool TBatchRunner::InOrderOpen() const
{
    return next_ < order_.size() && next_ < written_ + window_ &&
           (heldBytes_ < HeldBudget || next_ == written_);
}

bool TBatchRunner::EarlyOpen() const
{
    return poolOpen_ && poolNext_ < entries_.size() && early_ < earlyCap_ &&
           heldBytes_ < EarlyBudget;
}

size_t TBatchRunner::Available() const
{
    const size_t inOrder = InOrderOpen() ? std::min(order_.size(), written_ + window_) - next_ : 0;
    const size_t early =
        EarlyOpen() ? std::min(entries_.size() - poolNext_, earlyCap_ - early_) : 0;
    return inOrder + early;
}

size_t TBatchRunner::TakeLimit(size_t chunk, size_t budget) const
{
    // Sized by the last result, so that the results of one take stay within the budget left;
    // one input at a time until there is a result to size by.
    if (lastBytes_ == 0)
        return 1;
    const size_t left = budget > heldBytes_ ? budget - heldBytes_ : 0;
    return std::clamp<size_t>(left / (jobs_ * lastBytes_), 1, chunk);
}

void TBatchRunner::MaybeStart()
{
    if (jobs_ == 1)
        return;
    // Idle workers are woken for the work there is; new ones only for more than that.
    const size_t available = Available();
    while (workers_.size() < jobs_ && available > workersWaiting_) {
        // Under a process or thread limit (RLIMIT_NPROC, a container's pids.max) fewer
        // threads may be made: the inputs go to those there are, or to Write's thread.
        try {
            workers_.reserve(jobs_);
            workers_.emplace_back([this, worker = workers_.size()] { Work(worker); });
            ++workersWaiting_;
        } catch (const std::system_error&) {
            jobs_ = std::max<size_t>(workers_.size(), 1);
            return;
        }
    }
}

void TBatchRunner::Append(Input input)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        arguments_.push_back(std::move(input));
        entries_.push_back({QStringView(), std::uint32_t(arguments_.size() - 1), State::Waiting,
                            false, false, nullptr});
        order_.push_back(entries_.size() - 1);
        wake = workersWaiting_ > 0;
        MaybeStart();
    }
    if (wake)
        work_.notify_one();
}

void TBatchRunner::BeginPool(const QString& folder)
{
    std::lock_guard lock(mutex_);
    arguments_.push_back({folder, std::nullopt, true});
    poolOpen_ = true;
    poolStart_ = entries_.size();
    poolNext_ = poolStart_;
}

QStringView TBatchRunner::Keep(QStringView name)
{
    // Workers read only names kept before, which no new block moves.
    constexpr size_t Block = 16384;
    const size_t size = size_t(name.size());
    if (names_.empty() || namesUsed_ + size > namesBlock_) {
        namesBlock_ = std::max(Block, size);
        names_.push_back(std::make_unique<char16_t[]>(namesBlock_));
        namesUsed_ = 0;
    }
    char16_t* const kept = names_.back().get() + namesUsed_;
    std::copy(name.utf16(), name.utf16() + size, kept);
    namesUsed_ += size;
    return QStringView(kept, name.size());
}

void TBatchRunner::AddToPool(std::vector<QStringView>& names)
{
    if (names.empty())
        return;
    size_t wake = 0;
    bool all = false;
    {
        std::lock_guard lock(mutex_);
        const auto folder = std::uint32_t(arguments_.size() - 1);
        for (const QStringView name : names)
            entries_.push_back({name, folder, State::Waiting, false, false, nullptr});
        // Only the workers there is work for: beyond the cap of early results there is none.
        wake = std::min(workersWaiting_, Available());
        all = wake == workersWaiting_;
        MaybeStart();
    }
    names.clear();
    if (all && wake > 0)
        work_.notify_all();
    else
        for (; wake > 0; --wake)
            work_.notify_one();
}

namespace
{

/// The input of an argument, or of an entry named name of the folder argument.
Input InputOf(const Input& argument, QStringView name)
{
    if (name.isNull())
        return argument;
    QString path;
    path.reserve(argument.Path.size() + name.size());
    path.append(argument.Path).append(name);
    return {std::move(path), std::nullopt, true};
}

} // namespace

Input TBatchRunner::InputOf(const Entry& entry) const
{
    return cli::InputOf(arguments_[entry.Argument], entry.Name);
}

void TBatchRunner::EndPool(const std::vector<size_t>& order)
{
    {
        std::lock_guard lock(mutex_);
        if (poolOpen_) {
            // Entries left out of the order (a listing that failed half-way) are never
            // written: their early results are not held, and go back to their workers.
            for (size_t k = poolStart_; k < entries_.size(); ++k)
                entries_[k].Dropped = true;
            order_.reserve(order_.size() + order.size());
            for (const size_t number : order) {
                order_.push_back(poolStart_ + number);
                entries_[poolStart_ + number].Dropped = false;
            }
            std::vector<std::unique_ptr<Held>> dropped;
            for (size_t k = poolStart_; k < entries_.size(); ++k) {
                Entry& entry = entries_[k];
                if (!entry.Dropped)
                    continue;
                early_ -= entry.Early;
                entry.Early = false;
                if (entry.Result)
                    dropped.push_back(std::move(entry.Result));
            }
            GiveBack(dropped);
        }
        poolOpen_ = false;
        MaybeStart();
    }
    work_.notify_all();
}

size_t TBatchRunner::Finish()
{
    {
        std::lock_guard lock(mutex_);
        complete_ = true;
    }
    work_.notify_all();
    return order_.size();
}

namespace
{

/// The most inputs a worker takes at a time.
constexpr size_t MaxChunk = 16;

/// Room far beyond a text's size: a large hierarchy's text among matrices', say.
bool Oversized(const std::string& text, size_t size)
{
    return text.capacity() > 2 * size + 4096;
}

/// An outcome's texts emptied for the next input, their allocations kept.
void Reuse(Outcome& outcome)
{
    outcome.Text.clear();
    outcome.WithoutBytes.clear();
    outcome.Failed = false;
}

/// An outcome may be held a while: no more room than a little beyond its texts.
void Fit(Outcome& outcome)
{
    for (std::string* text : {&outcome.Text, &outcome.WithoutBytes})
        if (Oversized(*text, text->size()))
            text->shrink_to_fit();
}

} // namespace

void SetText(std::string& text, std::string_view bytes)
{
    if (text.capacity() >= bytes.size() && !Oversized(text, bytes.size())) {
        text.assign(bytes);
        return;
    }
    std::string room;
    room.reserve(bytes.size() + bytes.size() / 8);
    room.assign(bytes);
    text.swap(room);
}

struct TBatchRunner::WorkerState {
    size_t Number = 0;
    std::vector<Entry*> Taken;
    std::vector<std::pair<const Input*, QStringView>> Inputs;
    std::vector<std::unique_ptr<Held>> Outcomes;
    /// Outcomes handed back, to be used again.
    std::vector<std::unique_ptr<Held>> Spare;
};

void TBatchRunner::Analyse(WorkerState& state, std::unique_lock<std::mutex>& lock)
{
    // An argument stays where it is (a deque's element), but the deque is looked into only
    // under the lock; the paths are made after it.
    for (Entry* entry : state.Taken) {
        entry->Progress = State::Taken;
        state.Inputs.emplace_back(&arguments_[entry->Argument], entry->Name);
    }
    std::vector<std::unique_ptr<Held>>& handed = spare_[state.Number].Outcomes;
    std::move(handed.begin(), handed.end(), std::back_inserter(state.Spare));
    handed.clear();
    lock.unlock();
    for (const auto& [argument, name] : state.Inputs) {
        std::unique_ptr<Held> held;
        if (state.Spare.empty()) {
            held = std::make_unique<Held>();
            held->Worker = state.Number;
        } else {
            held = std::move(state.Spare.back());
            state.Spare.pop_back();
            Reuse(held->Result);
        }
        analyse_(cli::InputOf(*argument, name), held->Result);
        Fit(held->Result);
        state.Outcomes.push_back(std::move(held));
    }
    state.Inputs.clear();
    lock.lock();
    for (size_t k = 0; k < state.Taken.size(); ++k) {
        Entry& entry = *state.Taken[k];
        lastBytes_ = BytesOf(state.Outcomes[k]->Result);
        entry.Progress = State::Done;
        if (entry.Dropped)
            continue; // its outcome is handed back as written
        heldBytes_ += lastBytes_;
        entry.Result = std::move(state.Outcomes[k]);
    }
    for (std::unique_ptr<Held>& unused : state.Outcomes)
        if (unused)
            spare_[state.Number].Outcomes.push_back(std::move(unused));
    state.Taken.clear();
    state.Outcomes.clear();
    // Woken only for the entry it waits for: a wake-up per input would make the writer's
    // thread the bottleneck.
    if (writerWaiting_ && written_ < order_.size() &&
        entries_[order_[written_]].Progress == State::Done)
        ready_.notify_one();
}

void TBatchRunner::GiveBack(std::vector<std::unique_ptr<Held>>& written)
{
    for (std::unique_ptr<Held>& held : written) {
        heldBytes_ -= BytesOf(held->Result);
        spare_[held->Worker].Outcomes.push_back(std::move(held));
    }
    written.clear();
}

void TBatchRunner::Work(size_t worker)
{
    WorkerState state;
    state.Number = worker;
    std::vector<Entry*>& taken = state.Taken;
    std::unique_lock lock(mutex_);
    // Counted as waiting from its start, so that no other worker is made for its work.
    --workersWaiting_;
    for (;;) {
        if (stop_)
            return;
        // Up to 16 inputs at a time where there are many (under a millisecond of work at
        // order 9), so that the lock is taken less often: each take moves its cache line
        // between processors, and a thread descheduled while it holds it stops the others.
        const size_t chunk = TakeLimit(
            std::clamp<size_t>((order_.size() - next_) / (2 * jobs_), 1, MaxChunk), HeldBudget);
        while (taken.size() < chunk && InOrderOpen()) {
            Entry& entry = entries_[order_[next_++]];
            if (entry.Progress == State::Waiting)
                taken.push_back(&entry);
        }
        if (taken.empty() && poolOpen_) {
            const size_t poolChunk = TakeLimit(
                std::clamp<size_t>((entries_.size() - poolNext_) / (2 * jobs_), 1, MaxChunk),
                EarlyBudget);
            while (taken.size() < poolChunk && EarlyOpen()) {
                Entry& entry = entries_[poolNext_++];
                entry.Early = true;
                ++early_;
                taken.push_back(&entry);
            }
        }
        if (!taken.empty()) {
            Analyse(state, lock);
            continue;
        }
        if (complete_ && next_ >= order_.size())
            return;
        ++workersWaiting_;
        work_.wait(lock);
        --workersWaiting_;
    }
}

void TBatchRunner::Write(const Writer& write)
{
    const size_t total = order_.size();
    if (workers_.empty()) {
        Outcome outcome;
        for (size_t k = 0; k < total; ++k) {
            Entry& entry = entries_[order_[k]];
            Reuse(outcome);
            analyse_(InputOf(entry), outcome);
            write(k, outcome);
            entry = Entry{};
        }
        return;
    }
    std::vector<std::unique_ptr<Held>> done;
    std::vector<std::unique_ptr<Held>> written;
    for (size_t k = 0; k < total;) {
        bool wake = false;
        {
            // Takes every result that is ready in order, in one go.
            std::unique_lock lock(mutex_);
            // The bytes written are free only now: workers the budget held back go on.
            const bool overBudget = heldBytes_ >= EarlyBudget;
            GiveBack(written);
            if (overBudget && workersWaiting_ > 0)
                work_.notify_all();
            const auto ready = [&](size_t m) {
                return entries_[order_[m]].Progress == State::Done;
            };
            writerWaiting_ = true;
            ready_.wait(lock, [&] { return ready(k); });
            writerWaiting_ = false;
            // Workers wait here only where the window held them back, or at the end.
            const bool held = next_ >= written_ + window_;
            for (size_t m = k; m < total && ready(m); ++m) {
                Entry& entry = entries_[order_[m]];
                done.push_back(std::move(entry.Result));
                early_ -= entry.Early;
                entry = Entry{};
            }
            written_ = k + done.size();
            wake = held && workersWaiting_ > 0 && next_ < order_.size();
        }
        if (wake)
            work_.notify_all();
        // Written without the lock, and handed back with it next time.
        for (std::unique_ptr<Held>& held : done) {
            write(k++, held->Result);
            written.push_back(std::move(held));
        }
        done.clear();
    }
}

} // namespace kelm::cli
