#include "ui/FishSymbol.h"

#include <array>
#include <cmath>
#include <numbers>

namespace velm {

void FishSymbol::draw(ImDrawList* dl, ImVec2 c, ImU32 col) {
  // Every polygon runs clockwise on screen (y down), as the anti-aliased convex fill wants.
  constexpr int kN = 28;
  constexpr float kBx = 1.5f, kA = 6.0f, kB = 3.6f;  // body centre offset and half-axes
  std::array<ImVec2, kN> body;
  for (int i = 0; i < kN; ++i) {
    const double t = 2 * std::numbers::pi * i / kN;
    body[static_cast<std::size_t>(i)] =
        ImVec2(c.x + kBx + kA * static_cast<float>(std::cos(t)), c.y + kB * static_cast<float>(std::sin(t)));
  }
  dl->AddConvexPolyFilled(body.data(), kN, col);
  // The tail: two lobes from the body's back, the fork's notch between their tips.
  const float root = c.x - 3.8f, notch = c.x - 7.0f, tip = c.x - 8.5f;
  const std::array<ImVec2, 3> upper{ImVec2(root, c.y), ImVec2(notch, c.y), ImVec2(tip, c.y - 4.5f)};
  const std::array<ImVec2, 3> lower{ImVec2(root, c.y), ImVec2(tip, c.y + 4.5f), ImVec2(notch, c.y)};
  dl->AddConvexPolyFilled(upper.data(), 3, col);
  dl->AddConvexPolyFilled(lower.data(), 3, col);
  dl->AddCircleFilled(ImVec2(c.x + kBx + 3.4f, c.y - 0.9f), 0.95f, IM_COL32(12, 18, 26, 255), 10);
}

}  // namespace velm
