#include "ui/GuidePanel.h"

#include <imgui.h>

#include <algorithm>

#include "ui/GuideListView.h"
#include "ui/PanelHeader.h"

namespace velm {

double GuidePanel::scrollHeight(double maxH, double contentH) {
  return std::max(80.0, std::min(maxH - 56, contentH));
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
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
  if (ImGui::BeginChild("##guide", ImVec2(w, h), false, ImGuiWindowFlags_AlwaysVerticalScrollbar)) {
    const float contentW = ImGui::GetContentRegionAvail().x;
    const GuideEntry* e = state_.guideKey ? state_.data().entry(*state_.guideKey) : nullptr;
    if (e) {
      ImGui::PushID(e->key.c_str());
      clicked = GuideEntryView::draw(state_, *e, thumbs_, live, fonts, contentW);
      ImGui::PopID();
    } else {
      GuideListView::draw(state_, thumbs_, fonts, contentW);
    }
    contentH_ = ImGui::GetCursorPosY();
  }
  ImGui::EndChild();
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar();
  ImGui::Dummy(ImVec2(0, 0));
  return clicked;
}

}  // namespace velm
