#include "ui/MenuBar.h"

#include <imgui.h>

#include <utility>

namespace velm {

void MenuBar::draw(PondCommands& cmd, bool names, const Actions& actions, ImFont* font, double now) {
  const ImGuiIO& io = ImGui::GetIO();
  const bool close = std::exchange(closeMenus_, false);
  const ImVec2 m = io.MousePos;
  const bool atTop = m.y >= 0 && m.y <= 3 && m.x >= 0;
  if (!atTop)
    topSince_ = -1;
  else if (topSince_ < 0)
    topSince_ = now;
  const bool rests = topSince_ >= 0 && now - topSince_ >= kRest;
  const bool overBar = visible_ && m.y >= 0 && m.y < height_;
  visible_ = summoned_ || rests || menuOpen_ || overBar;
  if (!visible_) return;
  if (font) ImGui::PushFont(font);
  bool open = false;
  if (ImGui::BeginMainMenuBar()) {
    height_ = ImGui::GetWindowSize().y;
    // The application menu has no title of its own; it carries the program's name here.
    if (ImGui::BeginMenu("Velmora")) {
      open = !close;
      if (close) ImGui::CloseCurrentPopup();
      if (ImGui::MenuItem("Settings…", "Ctrl+,")) cmd.showSettings();
      ImGui::Separator();
      if (ImGui::MenuItem("Quit Velmora", "Ctrl+Q") && actions.quit) actions.quit();
      ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View")) {
      open = !close;
      if (close) ImGui::CloseCurrentPopup();
      if (ImGui::MenuItem("Reshuffle", "Ctrl+R")) cmd.reshuffle();
      if (ImGui::MenuItem("Send a Fish", "F")) cmd.sendFish();
      if (ImGui::MenuItem("Send Tadpoles", "A")) cmd.sendTadpole();
      if (ImGui::MenuItem("Field Guide", "G")) cmd.toggleGuide();
      if (ImGui::MenuItem(names ? "Hide Names" : "Show Names", "L")) cmd.toggleNames();
      if (ImGui::MenuItem("Murk On/Off", "M")) cmd.toggleMurk();
      ImGui::Separator();
      if (ImGui::MenuItem("Rain Shower", "T")) cmd.sendRain();
      if (ImGui::MenuItem("Slosh the Water", "W")) cmd.sendSlosh();
      if (ImGui::MenuItem("Send a Bubble", "B")) cmd.sendBubble();
      ImGui::Separator();
      if (ImGui::MenuItem("Enter Full Screen", "F11") && actions.fullScreen) actions.fullScreen();
      ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
  }
  if (font) ImGui::PopFont();
  // A press outside the bar and its menus sends a summoned bar away.
  if (summoned_ && !open && !menuOpen_ && io.MouseClicked[0] && !(m.y >= 0 && m.y < height_))
    summoned_ = false;
  if (menuOpen_ && !open) summoned_ = false;
  menuOpen_ = open;
}

}  // namespace velm
