/*
 * Paints a glass pane from back to front: shadow, glow, body, border. A frosted pane needs both
 * the glass member and the caller's glassInUse; its body is then more transparent and its
 * rectangle is appended to panes, which PondChrome reports to the state.
 */
#include "ui/PondGlass.h"

#include <imgui.h>

#include <cstdlib>
#include <cstring>

#include "ui/PondPalette.h"

namespace velm {

namespace {

// The style's alpha is left out here because the caller passes the fade as alpha; applying both
// would fade the pane twice.
ImU32 colour(const PondColour& c, double alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(static_cast<float>(c.r / 255), static_cast<float>(c.g / 255),
                                               static_cast<float>(c.b / 255),
                                               static_cast<float>(c.a * alpha)));
}

// A soft halo of `blur` points: outlines growing outwards, their opacities summing to about `alpha`.
void halo(ImDrawList* dl, ImVec2 a, ImVec2 b, float radius, float blur, const PondColour& c, double alpha) {
  const int n = 6;
  for (int i = 0; i < n; ++i) {
    const float d = blur * (static_cast<float>(i) + 0.5f) / n;
    // The weights fall linearly and add up to 1: for n = 6 they are 6/21 down to 1/21, so an alpha
    // of 0.45 gives the innermost outline about 0.129.
    const double k = alpha * 2.0 * (n - i) / (n * (n + 1));
    dl->AddRect(ImVec2(a.x - d, a.y - d), ImVec2(b.x + d, b.y + d), colour(c, k), radius + d, 0,
                blur / n + 0.5f);
  }
}

}  // namespace

bool PondGlass::glassAllowed(const char* env) {
  return !(env && std::strcmp(env, "0") == 0);
}

bool PondGlass::glassOK() {
  // The environment is read on the first call only; later changes have no effect.
  static const bool ok = glassAllowed(std::getenv("VELMORA_GLASS"));
  return ok;
}

void PondGlass::draw(ImDrawList* dl, double x, double y, double w, double h, double alpha, bool glassInUse,
                     std::vector<GlassRect>& panes) const {
  const auto r = static_cast<float>(radius);
  const ImVec2 a(static_cast<float>(x), static_cast<float>(y));
  const ImVec2 b(static_cast<float>(x + w), static_cast<float>(y + h));
  // Drop shadow (black 0.45, radius 12, 6 points down) and glow (pond 0.12, radius 9).
  halo(dl, ImVec2(a.x, a.y + 6), ImVec2(b.x, b.y + 6), r, 12, PondColour{0, 0, 0, 1}, 0.45 * alpha);
  halo(dl, a, b, r, 9, kPond, 0.12 * alpha);
  const bool frosted = glass && glassInUse;
  dl->AddRectFilled(a, b, colour(kPondGlass, (frosted ? 0.55 : 1.0) * alpha), r);
  dl->AddRect(ImVec2(a.x + 0.5f, a.y + 0.5f), ImVec2(b.x - 0.5f, b.y - 0.5f), colour(kPond, 0.3 * alpha),
              r - 0.5f, 0, 1);
  if (frosted) panes.push_back({x, y, w, h, radius});
}

}  // namespace velm
