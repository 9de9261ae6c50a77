/*
 * Decides on each draw whether the bar shows, draws it with its menus, and forwards a chosen item
 * to the commands or actions. Visibility rests on the last frame's height and open menu, and the
 * state for the next frame is settled after the menus have run. summon and dismiss just set flags
 * that the next draw reads.
 */
#include "ui/MenuBar.h"

#include <imgui.h>

#include <array>
#include <utility>

#include "ui/PanelWidgets.h"
#include "ui/PondPalette.h"

namespace velm {

void MenuBar::draw(PondCommands& cmd, bool names, const Actions& actions, ImFont* font, double now) {
  const ImGuiIO& io = ImGui::GetIO();
  // Taken before the early return, so a request made while the bar is hidden does not close a menu
  // opened later.
  const bool close = std::exchange(closeMenus_, false);
  const ImVec2 m = io.MousePos;
  const bool atTop = m.y >= 0 && m.y <= 3 && m.x >= 0;
  if (!atTop)
    topSince_ = -1;
  else if (topSince_ < 0)
    topSince_ = now;
  // now must not be negative, as -1 marks a pointer away from the edge. Reaching the edge at 10 s
  // shows the bar from 10.25 s on.
  const bool rests = topSince_ >= 0 && now - topSince_ >= kRest;
  // Lets the pointer move down from the three points at the edge without losing the bar.
  const bool overBar = visible_ && m.y >= 0 && m.y < height_;
  visible_ = summoned_ || rests || menuOpen_ || overBar;
  if (!visible_) return;
  if (font) ImGui::PushFont(font);
  // The overlay's palette in place of the toolkit's grey and blue.
  const std::array<std::pair<ImGuiCol, ImU32>, 10> colours{{
      {ImGuiCol_MenuBarBg, PanelWidgets::colour(kPondGlass, 0.96)},
      {ImGuiCol_PopupBg, PanelWidgets::colour(kPondGlass, 0.96)},
      {ImGuiCol_Border, PanelWidgets::colour(kPond, 0.35)},
      {ImGuiCol_Separator, PanelWidgets::colour(kPond, 0.28)},
      {ImGuiCol_Text, PanelWidgets::colour(kPondText)},
      {ImGuiCol_TextDisabled, PanelWidgets::secondary()},
      {ImGuiCol_Header, PanelWidgets::colour(kPond, 0.22)},
      {ImGuiCol_HeaderHovered, PanelWidgets::colour(kPond, 0.28)},
      {ImGuiCol_HeaderActive, PanelWidgets::colour(kPond, 0.36)},
      {ImGuiCol_NavHighlight, PanelWidgets::colour(kPond, 0.6)},
  }};
  for (const auto& [what, c] : colours) ImGui::PushStyleColor(what, c);
  bool open = false;
  if (ImGui::BeginMainMenuBar()) {
    height_ = ImGui::GetWindowSize().y;
    // The application menu has no title of its own; it carries the program's name here.
    if (ImGui::BeginMenu("Velmora")) {
      // A menu being closed counts as shut in this same frame, though its items are still
      // submitted.
      open = !close;
      if (close) ImGui::CloseCurrentPopup();
      // The key texts are labels; MenuItem does not bind them.
      if (ImGui::MenuItem("Settings…", "Ctrl+,")) cmd.showSettings();
      ImGui::Separator();
      if (ImGui::MenuItem("Quit Velmora", "Ctrl+Q") && actions.quit) actions.quit();
      ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View")) {
      open = !close;
      if (close) ImGui::CloseCurrentPopup();
      if (ImGui::MenuItem("Reshuffle", "Ctrl+R")) cmd.reshuffle();
      if (ImGui::MenuItem("Send a Fish", "f")) cmd.sendFish();
      if (ImGui::MenuItem("Send Tadpoles", "a")) cmd.sendTadpole();
      if (ImGui::MenuItem("Field Guide", "g")) cmd.toggleGuide();
      if (ImGui::MenuItem(names ? "Hide Names" : "Show Names", "l")) cmd.toggleNames();
      if (ImGui::MenuItem("Murk On/Off", "m")) cmd.toggleMurk();
      ImGui::Separator();
      if (ImGui::MenuItem("Rain Shower", "t")) cmd.sendRain();
      if (ImGui::MenuItem("Slosh the Water", "w")) cmd.sendSlosh();
      if (ImGui::MenuItem("Send a Bubble", "b")) cmd.sendBubble();
      ImGui::Separator();
      const bool full = actions.isFullScreen && actions.isFullScreen();
      if (ImGui::MenuItem(fullScreenTitle(full), "F11") && actions.fullScreen) actions.fullScreen();
      ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
  }
  ImGui::PopStyleColor(static_cast<int>(colours.size()));
  if (font) ImGui::PopFont();
  // A press outside the bar and its menus sends a summoned bar away.
  if (summoned_ && !open && !menuOpen_ && io.MouseClicked[0] && !(m.y >= 0 && m.y < height_))
    summoned_ = false;
  // menuOpen_ still tells of the last frame, so this catches the moment a menu closes, by a choice
  // or otherwise, and sends a summoned bar away with it.
  if (menuOpen_ && !open) summoned_ = false;
  menuOpen_ = open;
}

}  // namespace velm
