/*
 * Lays out and draws the overlay once per frame, rebuilding its hit rectangles and glass panes
 * from empty lists. Names, ring and grab buttons come first, then the fading panel, then the
 * toolbar. The panel is placed before the toolbar is drawn, so it relies on the toolbar frame
 * stored by the previous call. The state hears about the panes only when they differ from the list
 * last reported.
 */
#include "ui/PondChrome.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/GrabIcon.h"
#include "ui/RingView.h"

namespace velm {

// W = 400 gives 376, 480 gives 456 and 481 gives 440.
double PondChrome::panelWidth(double W) {
  return W <= 480 || W - 24 < 440 ? W - 24 : 440;
}

double PondChrome::guideMaxH(double H) {
  return std::max(H - 100, 200.0);
}

bool PondChrome::takes(ScreenPoint p) const {
  // Right and bottom edges are exclusive, so adjoining rectangles share no point and an empty one
  // takes none.
  for (const auto& r : hits_)
    if (p.x >= r[0] && p.x < r[0] + r[2] && p.y >= r[1] && p.y < r[1] + r[3]) return true;
  return false;
}

bool PondChrome::claims(ScreenPoint p) const {
  return takes(p) || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel) ||
         ImGui::IsAnyItemActive();
}

void PondChrome::frame(double W, double H, double dt, double t, const Fonts& fonts) {
  state_.viewW = W;
  state_.viewH = H;
  hits_.clear();
  panes_.clear();
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  names_.draw(state_, back, fonts.names);
  RingView::draw(state_, back, fonts.ring, t);
  if (const auto b = state_.buttonSpots()) {
    addHit(b->book.x - 18, b->book.y - 18, 36, 36);
    addHit(b->bin.x - 18, b->bin.y - 18, 36, 36);
  }
  GrabIcon::draw(state_, fonts.icons);

  // The open panel fades in and out; while fading out it keeps showing the panel that was open.
  const double step = std::isfinite(dt) && dt > 0 ? dt / kFade : 1;
  // The step is the share of the fade covered by this frame: dt = 0.018 gives 0.1, so ten frames
  // in all. A zero, negative or non-finite dt gives 1 and completes the fade at once.
  if (state_.open) {
    // Opening from nothing starts at 0, while switching panels keeps the current opacity and swaps
    // the content without a new fade.
    if (shown_ != state_.open) fade_ = shown_ ? fade_ : 0;
    shown_ = state_.open;
    fade_ = std::min(1.0, fade_ + step);
  } else {
    fade_ = std::max(0.0, fade_ - step);
    if (fade_ == 0) shown_.reset();
  }
  const double columnBottom = H - 12;
  const double panelBottom = toolbar ? toolbarFrame_[1] - 10 : columnBottom;
  if (shown_ && panel && fade_ > 0) {
    const double w = std::max(panelWidth(W), 1.0);
    const double maxH = *shown_ == PondPanel::guide ? guideMaxH(H) : H;
    // The pivot (0.5, 1) pins the bottom centre, so a panel that gets taller grows upwards.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(W / 2), static_cast<float>(panelBottom)),
                            ImGuiCond_Always, ImVec2(0.5f, 1));
    ImGui::SetNextWindowSizeConstraints(ImVec2(static_cast<float>(w), 0),
                                        ImVec2(static_cast<float>(w), static_cast<float>(maxH)));
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, static_cast<float>(fade_));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("##panel", nullptr, flags)) {
      ImDrawList* dl = ImGui::GetWindowDrawList();
      // The content is recorded first, in channel 1, and the glass afterwards in channel 0;
      // merging puts channel 0 first, so the glass ends up beneath the content.
      dl->ChannelsSplit(2);
      dl->ChannelsSetCurrent(1);
      panel(*shown_, w, maxH);
      const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
      dl->ChannelsSetCurrent(0);
      // The glass has halos that reach beyond the window, and the window's own clip rectangle
      // would cut them off.
      dl->PushClipRectFullScreen();
      const PondGlass glass;
      glass.draw(dl, pos.x, pos.y, size.x, size.y, fade_, PondGlass::on(reduceTransparency), panes_);
      dl->PopClipRect();
      dl->ChannelsMerge();
      // A panel that is fading out no longer updates the reported frame, but it still takes the
      // pointer.
      if (state_.open) state_.panelFrame = {pos.x, pos.y, size.x, size.y};
      addHit(pos.x, pos.y, size.x, size.y);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
  }
  if (toolbar) {
    toolbarFrame_ = toolbar(W / 2, columnBottom, PondGlass::on(reduceTransparency), panes_);
    addHit(toolbarFrame_[0], toolbarFrame_[1], toolbarFrame_[2], toolbarFrame_[3]);
  } else {
    toolbarFrame_ = {W / 2, columnBottom, 0, 0};
  }
  if (panes_ != reported_) {
    reported_ = panes_;
    state_.onGlass(reported_);
  }
}

}  // namespace velm
