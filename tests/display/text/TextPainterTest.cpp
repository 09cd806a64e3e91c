/*
 * Checks the painter's queue with jobs that count their paints. A held job occupies the painter's
 * thread first, so what is submitted next stays queued and can be examined before release(). After
 * waitUntilIdle() the counts and the finished and failed states are settled.
 */
#include "display/text/TextPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "display/text/HeldPaintJob.h"

namespace display::testing {
namespace {

class CountingJob : public PaintJob {
 public:
  // A plain int without a lock: the tests read it only once the job has finished or the painter is
  // idle.
  int paints = 0;
  bool throws = false;

 protected:
  void paint() override {
    // Counted before the throw, so a failed paint still counts as one.
    ++paints;
    if (throws) throw std::runtime_error("no memory for the bitmap");
  }
};

TEST(TextPainterTest, PaintsEveryJobOnceAndAFullQueuePaintsOnTheCaller) {
  auto held = HeldPaintJob::holdPainter();
  std::vector<std::shared_ptr<CountingJob>> jobs;
  // Runs from 0 to kQueueLength inclusive, which submits one job more than the queue holds.
  for (size_t i = 0; i <= TextPainter::kQueueLength; ++i) {
    jobs.push_back(std::make_shared<CountingJob>());
    TextPainter::instance().submit(jobs.back());
  }
  // The held job has been taken off the queue, which now holds the first
  // kQueueLength jobs; the one after them could not wait.
  for (size_t i = 0; i < TextPainter::kQueueLength; ++i) EXPECT_FALSE(jobs[i]->finished()) << i;
  EXPECT_TRUE(jobs.back()->finished());
  EXPECT_EQ(jobs.back()->paints, 1);
  held->release();
  TextPainter::instance().waitUntilIdle();
  for (const auto& job : jobs) {
    EXPECT_TRUE(job->finished());
    EXPECT_EQ(job->paints, 1);
  }
}

TEST(TextPainterTest, AJobWhoseOwnerLetGoIsStillPaintedAndAThrowingOneReportsFailure) {
  auto held = HeldPaintJob::holdPainter();
  auto dropped = std::make_shared<CountingJob>();
  std::weak_ptr<CountingJob> watch = dropped;
  TextPainter::instance().submit(dropped);
  dropped.reset();
  auto failing = std::make_shared<CountingJob>();
  failing->throws = true;
  TextPainter::instance().submit(failing);
  EXPECT_FALSE(watch.expired());  // the painter keeps it
  held->release();
  TextPainter::instance().waitUntilIdle();
  // Once idle, the painter has also dropped its own reference, the last one.
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(failing->finished());
  EXPECT_TRUE(failing->failed());
  EXPECT_EQ(failing->paints, 1);

  // The same job can be submitted again, and a paint that succeeds clears the earlier failure.
  failing->throws = false;
  TextPainter::instance().submit(failing);
  TextPainter::instance().waitUntilIdle();
  EXPECT_FALSE(failing->failed());
}

}  // namespace
}  // namespace display::testing
