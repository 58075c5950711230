#include "CopyPool.h"

#include "SyncTransfer.h"

#include <algorithm>
#include <iterator>

namespace ardl {

namespace {

// Copies queued per thread, at most: enough that no thread waits for the
// questions and checks of the caller.
constexpr size_t QueuedPerThread = 16;

QStringView folderOf(const SyncTask &task)
{
    return QStringView(task.name).left(std::max<qsizetype>(task.name.lastIndexOf(u'/'), 0));
}

bool sameFolder(const SyncTask &a, const SyncTask &b)
{
    return a.direction == b.direction && folderOf(a) == folderOf(b);
}

} // namespace

CopyPool::CopyPool(std::vector<std::unique_ptr<SyncTransfer>> workers)
    : m_window(workers.size() * QueuedPerThread)
    , m_workers(std::move(workers))
{
    for (const std::unique_ptr<SyncTransfer> &transfer : m_workers)
        m_threads.emplace_back([this, &transfer] { work(*transfer); });
}

CopyPool::~CopyPool()
{
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
    }
    m_work.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void CopyPool::add(const SyncTask &task)
{
    std::unique_lock lock(m_mutex);
    if (m_queue.size() >= m_window) {
        m_callerWaits = true;
        m_room.wait(lock, [this] { return m_queue.size() < m_window; });
        m_callerWaits = false;
    }
    m_queue.push_back(task);
    if (m_idle > 0)
        m_work.notify_one();
}

std::vector<CopyPool::Outcome> CopyPool::take(bool all)
{
    std::unique_lock lock(m_mutex);
    if (all) {
        m_callerWaits = true;
        m_room.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
        m_callerWaits = false;
    }
    std::vector<Outcome> done;
    done.swap(m_done);
    return done;
}

void CopyPool::work(SyncTransfer &transfer)
{
    std::vector<SyncTask> batch;
    std::vector<Outcome> outcomes;
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!m_closing && m_queue.empty()) {
            ++m_idle;
            m_work.wait(lock);
            --m_idle;
        }
        if (m_queue.empty())
            return; // closing, and nothing left to copy
        // A few copies into one folder in a row: each thread then works in a
        // folder of its own, where the file system need not make them wait
        // for each other, and wakes up once for them all. Never more than
        // the thread's share of the queue, so that every thread has work.
        const size_t share = std::max<size_t>(1, m_queue.size() / m_threads.size());
        batch.clear();
        batch.push_back(m_queue.front());
        m_queue.pop_front();
        while (batch.size() < share && !m_queue.empty() && sameFolder(m_queue.front(), batch.front())) {
            batch.push_back(m_queue.front());
            m_queue.pop_front();
        }
        ++m_busy;
        if (m_callerWaits)
            m_room.notify_one();
        lock.unlock();
        outcomes.clear();
        for (const SyncTask &task : batch)
            outcomes.emplace_back(task, transfer.copy(task));
        lock.lock();
        --m_busy;
        std::move(outcomes.begin(), outcomes.end(), std::back_inserter(m_done));
        if (m_callerWaits)
            m_room.notify_one();
    }
}

} // namespace ardl
