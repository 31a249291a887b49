/*
 * Hands each reported preparation to one process-wide observer, held by a shared pointer under a
 * mutex, with an atomic flag beside it that spares the lock while none is set.
 */
#include "platform/db/preparedobserver.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace db {

namespace {

std::atomic<bool> observed{false};
std::mutex guard;
std::shared_ptr<const PreparedObserver> current; // under guard

} // namespace

void setPreparedObserver(PreparedObserver observer)
{
    std::lock_guard<std::mutex> lock(guard);
    if (observer)
        current = std::make_shared<const PreparedObserver>(std::move(observer));
    else
        current.reset();
    observed.store(current != nullptr, std::memory_order_release);
}

bool preparedObserverSet() { return observed.load(std::memory_order_acquire); }

void notifyPrepared(const QString& sql, const PlanOfPrepared& plan)
{
    if (!observed.load(std::memory_order_acquire))
        return;
    std::shared_ptr<const PreparedObserver> o;
    {
        std::lock_guard<std::mutex> lock(guard);
        // The copy shares ownership, so an observer replaced during its call lives until that call
        // returns.
        o = current;
    }
    // Called outside the lock: the observer may prepare statements itself.
    if (o)
        (*o)(sql, plan);
}

} // namespace db
