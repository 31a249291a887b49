#include "platform/thread/handover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

using threads::HandOver;

namespace {

// The consumer gets every chunk in order, then the end; chunks it gives
// back come to the producer again with their room.
TEST(HandOver, ChunksArriveInOrderAndComeBackToBeFilledAgain)
{
    HandOver<std::vector<int>> q(2);
    std::vector<const int*> rooms;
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
        rooms.push_back(c.data());
        q.giveBack(std::move(c));
    }
    producer.join();
    ASSERT_EQ(firsts.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(firsts[size_t(i)], i);
    // Rooms were reused: far fewer distinct ones than chunks.
    std::sort(rooms.begin(), rooms.end());
    EXPECT_LT(std::unique(rooms.begin(), rooms.end()) - rooms.begin(), 10);
    EXPECT_FALSE(q.take(c)); // the end stays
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
