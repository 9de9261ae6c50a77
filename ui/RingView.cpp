/*
 * Asks the state for the current ring on each call and, when there is one, draws a circle that
 * pulses with the time and centres the name below it.
 */
#include "ui/RingView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace velm {

// Swings between 0.25 and 0.65, once in about 2.5 seconds.
double RingView::pulse(double t) {
  return 0.45 + 0.2 * std::sin(2.5 * t);
}

void RingView::draw(ChromeState& state, ImDrawList* dl, ImFont* font, double t) {
  const auto g = state.ring();
  // Written as !(r > 0) so that a NaN radius is refused too.
  if (!g || !(g->r > 0) || !std::isfinite(g->x) || !std::isfinite(g->y)) return;
  const auto alpha = static_cast<int>(std::clamp(pulse(t), 0.0, 1.0) * 255);
  const ImVec2 c(static_cast<float>(g->x), static_cast<float>(g->y));
  const auto r = static_cast<float>(g->r);
  // Larger rings get more segments: 60 at radius 100, 24 up to radius 40 and 96 from radius 160.
  const int segs = std::clamp(static_cast<int>(r * 0.6f), 24, 96);
  dl->AddCircle(c, r, IM_COL32(199, 224, 255, alpha), segs, 1.5f);
  if (!font) return;
  const float size = font->FontSize * ImGui::GetIO().FontGlobalScale;
  const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, g->name.data(), g->name.data() + g->name.size());
  dl->AddText(font, size, ImVec2(c.x - ts.x / 2, c.y + r + 6),
              IM_COL32(235, 240, 250, static_cast<int>(0.85 * 255)), g->name.data(),
              g->name.data() + g->name.size());
}

}  // namespace velm
