#include "platform/thread/handover.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using threads::HandOver;

namespace {

// The consumer gets every chunk in order, then the end, however the two
// threads are scheduled.
TEST(HandOver, ChunksArriveInOrderThenTheEnd)
{
    HandOver<std::vector<int>> q(2);
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i) {
            std::vector<int> c = q.spare();
            c.assign(100, i);
            ASSERT_TRUE(q.put(std::move(c)));
        }
        q.finish();
    });
    std::vector<int> c, firsts;
    while (q.take(c)) {
        ASSERT_EQ(c.size(), 100u);
        firsts.push_back(c.front());
        q.giveBack(std::move(c));
    }
    producer.join();
    ASSERT_EQ(firsts.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(firsts[size_t(i)], i);
    EXPECT_FALSE(q.take(c)); // the end stays
}

// Chunks given back come to the producer again with their room; beyond the
// few kept, the surplus is freed, and with nothing kept a new chunk comes.
TEST(HandOver, ChunksGivenBackAreFilledAgainWithTheirRoom)
{
    HandOver<std::vector<int>> q(2);
    std::vector<const int*> given;
    for (int i = 0; i < 3; ++i) {
        std::vector<int> c(100, i);
        ASSERT_TRUE(q.put(std::move(c)));
        std::vector<int> got;
        ASSERT_TRUE(q.take(got));
        given.push_back(got.data());
        q.giveBack(std::move(got));
        EXPECT_TRUE(got.empty()); // kept, or (the third) taken and freed
    }
    // The two kept come back, the latest first, with their room.
    std::vector<int> a = q.spare(), b = q.spare(), none = q.spare();
    EXPECT_EQ(a.data(), given[1]);
    EXPECT_EQ(b.data(), given[0]);
    EXPECT_GE(a.capacity(), 100u);
    EXPECT_EQ(none.capacity(), 0u);
}

// A failure comes after the chunks put before it.
TEST(HandOver, AFaultComesAfterTheChunksBeforeIt)
{
    HandOver<int> q(4);
    q.put(1);
    q.put(2);
    q.finish(std::make_exception_ptr(std::runtime_error("broken")));
    int v = 0;
    ASSERT_TRUE(q.take(v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(q.take(v));
    EXPECT_EQ(v, 2);
    EXPECT_THROW(q.take(v), std::runtime_error);
}

// A consumer leaving releases a producer waiting for room, and refuses
// everything put later.
TEST(HandOver, LeavingReleasesAWaitingProducer)
{
    HandOver<int> q(1);
    ASSERT_TRUE(q.put(1)); // the one place taken
    bool second = true;
    std::thread producer([&] { second = q.put(2); }); // waits until the consumer leaves
    q.leave();
    producer.join();
    EXPECT_FALSE(second);
    EXPECT_FALSE(q.put(3));
}

} // namespace
