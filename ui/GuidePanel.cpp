/*
 * Draws one page per frame, list or entry, and carries the scroll offset and content height from
 * frame to frame. draw runs the header first, looks up the page, lets turnTo decide on a new
 * offset, and stores what the next frame needs once the page is laid out.
 */
#include "ui/GuidePanel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/GuideListView.h"
#include "ui/PanelHeader.h"

namespace velm {

// The floor wins over the ceiling: maxH 500 with content 900 gives 444, content 300 gives 300, and
// maxH 100 gives 80.
double GuidePanel::scrollHeight(double maxH, double contentH) {
  return std::max(80.0, std::min(maxH - 56, contentH));
}

// Has to run once per drawn frame, before the scroll view, since it compares with the last frame's
// page and then overwrites it.
std::optional<float> GuidePanel::turnTo(const GuideEntry* e) {
  const int frame = ImGui::GetFrameCount();
  // Not drawn last frame: the panel has just opened (or opened again), at the top of its page.
  const bool opened = frame != lastFrame_ + 1;
  lastFrame_ = frame;
  const bool list = e == nullptr;
  const bool turned = list != onList_ || (!list && e->key != pageKey_);
  const bool wasList = onList_;
  onList_ = list;
  if (!list && e->key != pageKey_) pageKey_ = e->key;
  if (opened) {
    listY_ = 0;
    return 0.0f;
  }
  if (!turned) return std::nullopt;
  // scrollY_ still holds the last frame's offset here, which was the list's.
  if (wasList) listY_ = scrollY_;
  return list ? listY_ : 0.0f;
}

std::string GuidePanel::draw(const PanelFonts::Table& fonts, double width, double maxH) {
  // Thumbnails asked for last frame are made now, a few at a time.
  thumbs_.pump(kThumbsPerFrame);
  PanelHeader header;
  header.title = "Field guide";
  header.close = [this] { state_.toggle(PondPanel::guide); };
  if (state_.guideKey) {
    header.back = [this] { state_.back(); };
    header.step = [this](int d) { state_.step(d); };
  }
  header.draw(fonts, width);
  const float w = static_cast<float>(width) - 16;
  const float h = static_cast<float>(scrollHeight(maxH, contentH_));
  std::string clicked;
  // With zero spacing, the gaps that the pages place themselves are the whole distance.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
  const GuideEntry* e = state_.guideKey ? state_.data().entry(*state_.guideKey) : nullptr;
  if (const std::optional<float> y = turnTo(e)) {
    pending_ = y;
    // The list's old offset may lie beyond what the entry's shorter content allowed this frame.
    pendingFrames_ = 3;
  }
  if (pending_) ImGui::SetNextWindowScroll(ImVec2(-1.0f, *pending_));
  if (ImGui::BeginChild("##guide", ImVec2(w, h), false, ImGuiWindowFlags_AlwaysVerticalScrollbar)) {
    const float contentW = ImGui::GetContentRegionAvail().x;
    if (e) {
      ImGui::PushID(e->key.c_str());
      clicked = GuideEntryView::draw(state_, *e, thumbs_, live, fonts, contentW);
      ImGui::PopID();
    } else {
      GuideListView::draw(state_, thumbs_, fonts, contentW);
    }
    // The cursor after the last item, counted from the top of the scrolled content, gives the
    // content's height.
    contentH_ = ImGui::GetCursorPosY();
    scrollY_ = ImGui::GetScrollY();
    // Gives up after three drawn frames, so an offset the content cannot reach does not hold the
    // scroll bar.
    if (pending_ && (std::abs(scrollY_ - *pending_) < 0.5f || --pendingFrames_ <= 0)) pending_.reset();
  }
  ImGui::EndChild();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar();
  ImGui::Dummy(ImVec2(0, 0));
  return clicked;
}

}  // namespace velm
