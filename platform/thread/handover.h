#pragma once
// Chunks of work handed from one producing thread to one consuming thread, a
// few ahead at most: the producer waits for room, the consumer for a chunk.
// The producer's end, or the failure it ended with, reaches the consumer
// after the chunks put before it. A consumer leaving early releases a
// producer waiting for room. Chunks the consumer is done with go back to the
// producer, to be filled again with their room kept (and what they still
// hold freed on the producer's thread, which made it).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace threads {

template <typename Chunk>
class HandOver {
public:
    // At most `ahead` chunks wait. A producer waiting for room is woken once
    // `refill` or fewer wait (by default as soon as there is room): it then
    // puts several chunks in a row instead of being woken for each.
    explicit HandOver(std::size_t ahead, std::size_t refill = static_cast<std::size_t>(-1))
        : ahead_(ahead), refill_(refill < ahead ? refill : ahead - 1)
    {
    }
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // The producer: waits for room and hands the chunk over; false (the chunk
    // dropped) once the consumer has left.
    bool put(Chunk&& chunk)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return left_ || chunks_.size() < ahead_; });
        if (left_)
            return false;
        chunks_.push_back(std::move(chunk));
        lock.unlock();
        ready_.notify_one();
        return true;
    }
    // The producer: a chunk the consumer gave back, or a new one.
    Chunk spare()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spent_.empty())
            return Chunk();
        Chunk c = std::move(spent_.back());
        spent_.pop_back();
        return c;
    }
    // The producer's end: once the chunks put before are taken, take() gives
    // false, or throws the fault.
    void finish(std::exception_ptr fault = nullptr)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            fault_ = std::move(fault);
        }
        ready_.notify_all();
    }

    // The consumer: waits for the next chunk; false at the producer's end.
    bool take(Chunk& chunk)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return !chunks_.empty() || finished_; });
        if (chunks_.empty()) {
            if (fault_)
                std::rethrow_exception(fault_);
            return false;
        }
        chunk = std::move(chunks_.front());
        chunks_.pop_front();
        const bool wake = chunks_.size() <= refill_;
        lock.unlock();
        if (wake)
            room_.notify_one();
        return true;
    }
    // The consumer: gives a chunk back for the producer to fill again (a few
    // are kept; any more is freed here).
    void giveBack(Chunk&& chunk)
    {
        Chunk surplus; // destroyed after the lock is released
        std::lock_guard<std::mutex> lock(mutex_);
        if (spent_.size() < ahead_)
            spent_.push_back(std::move(chunk));
        else
            surplus = std::move(chunk);
    }
    // The consumer leaves: the chunks waiting are dropped, and put() gives
    // false from now on.
    void leave()
    {
        std::deque<Chunk> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            left_ = true;
            dropped.swap(chunks_);
        }
        room_.notify_all();
    }

private:
    const std::size_t ahead_;
    const std::size_t refill_;
    std::mutex mutex_;
    std::condition_variable ready_; // a chunk or the end is there
    std::condition_variable room_;  // a chunk was taken, or the consumer left
    std::deque<Chunk> chunks_;
    std::vector<Chunk> spent_;
    bool finished_ = false;
    bool left_ = false;
    std::exception_ptr fault_;
};

} // namespace threads
