/*
 * Tests how a Bit is built and how a chain of them, each owning the next through g, is released. A
 * long chain must go without deep recursion, yet the release must stop at a link someone else
 * still owns.
 */
#include "model/Bit.h"

#include <gtest/gtest.h>

namespace velm {
namespace {

// Fragment i owns fragment i - 1, so the head is number n - 1 and number 0 ends the chain.
std::shared_ptr<Bit> chain(int n) {
  std::shared_ptr<Bit> head;
  for (int i = 0; i < n; ++i) {
    auto b = std::make_shared<Bit>(i, 0, 0, 1, Rgb{1, 2, 3}, 0, 0);
    b->g = std::move(head);
    head = std::move(b);
  }
  return head;
}

TEST(Bit, ConstructorSetsGivenFieldsOnly) {
  const Bit b(1, 2, 0.5, 3, Rgb{10, 20, 30}, 2, 0.7);
  EXPECT_EQ(b.x, 1);
  EXPECT_EQ(b.y, 2);
  EXPECT_EQ(b.z, 0.5);
  EXPECT_EQ(b.s, 3);
  EXPECT_EQ(b.c, (Rgb{10, 20, 30}));
  EXPECT_EQ(b.k, 2);
  EXPECT_EQ(b.a, 0.7);
  EXPECT_EQ(b.vx + b.vy + b.t + b.d + b.lx + b.ly + b.ox + b.oy, 0);
  EXPECT_FALSE(b.h || b.g || b.f);
}

TEST(Bit, LongChainIsReleasedWithoutDeepRecursion) {
  auto head = chain(100000);
  head.reset();  // would overflow the stack if released recursively
  SUCCEED();
}

TEST(Bit, ReleaseStopsAtALinkHeldElsewhere) {
  auto head = chain(1000);
  std::shared_ptr<Bit> middle = head;
  // From number 999, 500 steps lead to number 499; tail then watches 498 without owning it.
  for (int i = 0; i < 500; ++i) middle = middle->g;
  std::weak_ptr<Bit> tail = middle->g;
  head.reset();
  ASSERT_TRUE(middle);
  EXPECT_TRUE(middle->g) << "a held fragment keeps its bolus";
  EXPECT_FALSE(tail.expired());
  middle.reset();
  EXPECT_TRUE(tail.expired());
}

}  // namespace
}  // namespace velm
