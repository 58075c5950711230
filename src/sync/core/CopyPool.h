#pragma once

#include "SyncPlan.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ardl {

class SyncTransfer;

// Copies of a run carried out on a few threads of their own, each with a
// transfer of its own that the run's one handed out, so that the time a file
// system takes to make each new file overlaps. Questions, checks and
// progress stay with the caller; only the copies themselves move.
class CopyPool {
public:
    using Outcome = std::pair<SyncTask, QString>; // "" or why the copy failed

    // One thread for each of `workers`, which it owns.
    explicit CopyPool(std::vector<std::unique_ptr<SyncTransfer>> workers);
    // Waits for the copies queued.
    ~CopyPool();
    CopyPool(const CopyPool &) = delete;
    CopyPool &operator=(const CopyPool &) = delete;

    // Queues a copy; waits while enough are queued to keep every thread busy.
    void add(const SyncTask &task);
    // The copies that ended since the last call; with `all`, after waiting
    // for every copy queued.
    std::vector<Outcome> take(bool all);

private:
    void work(SyncTransfer &transfer);

    std::mutex m_mutex;
    std::condition_variable m_work; // copies queued, or closing
    std::condition_variable m_room; // for the caller: room in the queue, or copies ended
    std::deque<SyncTask> m_queue;
    std::vector<Outcome> m_done;
    size_t m_window;
    int m_busy = 0;
    int m_idle = 0; // threads waiting for copies
    bool m_callerWaits = false;
    bool m_closing = false;
    std::vector<std::unique_ptr<SyncTransfer>> m_workers;
    std::vector<std::thread> m_threads;
};

} // namespace ardl
