// The three frames' buffers: taken in turn, each fenced only when the next is taken (so that making the
// fence never waits for a frame still being carried out), and waited on before it is filled again.
#include "render/BufferRing.h"

#include <gtest/gtest.h>

#include "tests/render/GpuTest.h"

namespace velm::test {
namespace {

class BufferRingTest : public GpuTest {};

TEST_F(BufferRingTest, EachBufferIsFencedWhenTheNextIsTakenAndWaitedOnBeforeItsTurnComesAgain) {
  BufferRing ring;
  GpuBuffer* a = ring.next(100, 1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->length(), 1000u);
  EXPECT_FALSE(a->fenced());  // its frame's commands are still to come
  GpuBuffer* b = ring.next(100, 1000);
  GpuBuffer* c = ring.next(100, 1000);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  EXPECT_TRUE(a->fenced());
  EXPECT_TRUE(b->fenced());
  EXPECT_FALSE(c->fenced());
  // The fourth frame has the first buffer again, once the GPU is done with it.
  EXPECT_EQ(ring.next(1000, 1000), a);
  EXPECT_FALSE(a->fenced());
  EXPECT_TRUE(c->fenced());
  // Too small for the next frame: made anew, as long as it asks.
  GpuBuffer* grown = ring.next(5000, 1000);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->length(), 5000u);
  EXPECT_EQ(ring.length(1), 5000u);
}

}  // namespace
}  // namespace velm::test
