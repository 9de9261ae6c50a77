// The settings panel: under its header five slider rows (density, size, murk, sunfish interval,
// volume), each with its label and value text, then the names switch and "Default Settings". Every
// change goes through ChromeState::set, which publishes and hands on only real changes.
#pragma once

#include <array>
#include <string>

#include "ui/ChromeState.h"
#include "ui/PanelFonts.h"

namespace velm {

class SettingsPanel {
 public:
  enum class Row { density, size, murk, fish, volume };
  static constexpr std::array<Row, 5> kRows{Row::density, Row::size, Row::murk, Row::fish, Row::volume};

  static const char* label(Row r);
  static double lo(Row r);
  static double hi(Row r);
  // The value a row stores for the slider position x (already clamped into the row's range).
  static double stored(Row r, double x);
  // The row's field of a settings record.
  static double value(Row r, const VelmSettings& s);
  // The row's value text.
  static std::string valueText(Row r, const VelmSettings& s);
  // Stores slider position x of a row.
  static void move(ChromeState& state, Row r, double x);
  // "Hide names" while names show, else "Show names".
  static const char* namesCaption(bool names);
  // Restores the default settings (keeping the performance flag, which is no user setting), then hides
  // the names when they show.
  static void defaults(ChromeState& state);
  // `v` with `digits` decimals, halves away from zero.
  static std::string fixed(double v, int digits);

  static void draw(ChromeState& state, const PanelFonts::Table& fonts, double width);
};

}  // namespace velm
