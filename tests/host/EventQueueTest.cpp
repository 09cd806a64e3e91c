/*
 * Checks that a queue hands tasks from posting threads to the one that drains it, in order and
 * without loss.
 */
#include "host/EventQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(EventQueueTest, RunsTasksInPostingOrderAndDefersTasksPostedWhileDraining) {
  host::EventQueue queue;
  std::vector<std::string> ran;
  queue.post([&] { ran.push_back("first"); });
  queue.post([&] {
    ran.push_back("second");
    queue.post([&] { ran.push_back("reposted"); });
  });
  // The count is 2, not 3: the task posted during this drain waits for the next one.
  EXPECT_EQ(queue.drain(), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_EQ(ran.back(), "reposted");
  EXPECT_EQ(queue.drain(), 0);
}

TEST(EventQueueTest, TasksFromManyThreadsAllArrive) {
  host::EventQueue queue;
  // A plain int is enough, since the posting threads only queue the increments and this thread's
  // drain() runs them.
  int total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&queue, &total] {
      for (int i = 0; i < 250; ++i) queue.post([&total] { ++total; });
    });
  }
  int ran = 0;
  // 4 threads x 250 posts make 1000; the round limit turns a lost task into a failure instead of a
  // hang.
  for (int round = 0; round < 1000 && ran < 1000; ++round) {
    queue.waitFor(50);
    ran += queue.drain();
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(ran, 1000);
  EXPECT_EQ(total, 1000);
}

}  // namespace
