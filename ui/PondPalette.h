// The overlay's colours, sRGB 0..255 with an opacity.
#pragma once

namespace velm {

struct PondColour {
  double r = 0, g = 0, b = 0;  // 0..255
  double a = 1;
};

inline constexpr PondColour kPond{158, 200, 255, 1};        // panel border and glow, grab buttons
inline constexpr PondColour kPondBright{207, 227, 255, 1};  // toolbar and panels
inline constexpr PondColour kPondText{220, 232, 245, 0.9};  // toolbar and panels
inline constexpr PondColour kPondGlass{9, 15, 22, 1};       // panel and button backgrounds
inline constexpr PondColour kLabel{235, 240, 250, 1};       // names and the ring's label
inline constexpr PondColour kRing{199, 224, 255, 1};        // the selection ring

}  // namespace velm
