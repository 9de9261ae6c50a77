// The kept cosine and sine of a heading: always those of the current heading, bit for bit.
#include "sim/HeadingDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace velm {
namespace {

std::uint64_t bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

void expectPairOf(const HeadingDir& d, double a) {
  EXPECT_EQ(bits(d.c), bits(std::cos(a))) << a;
  EXPECT_EQ(bits(d.s), bits(std::sin(a))) << a;
}

TEST(HeadingDir, FollowsEveryChangeOfTheHeading) {
  Obj o;
  expectPairOf(headingDir(o), o.a);  // the defaults already belong to a heading of +0
  const double inf = HUGE_VAL;
  for (double a : {-0.0, 0.0, 1.3, 1.3, -2.5, 1e22, -inf, std::nan(""), 0.7}) {
    o.a = a;
    expectPairOf(headingDir(o), a);
    EXPECT_TRUE(headingKept(o) || std::isnan(a));
    Obj copy = o;
    expectPairOf(peekHeadingDir(copy), a);
  }
}

TEST(HeadingDir, PeekingKeepsNothing) {
  Obj o;
  o.a = 1.1;
  const Obj& view = o;
  expectPairOf(peekHeadingDir(view), 1.1);
  EXPECT_FALSE(headingKept(o));
  headingDir(o);
  EXPECT_TRUE(headingKept(o));
  o.a = -0.0;  // equal to +0, but with a sine of its own sign
  EXPECT_FALSE(headingKept(o));
  EXPECT_TRUE(std::signbit(headingDir(o).s));
}

}  // namespace
}  // namespace velm
