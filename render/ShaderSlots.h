// The slots of the extra vectors (four floats each) handed to the full-screen programmes, named once.
// The C++ side fills the arrays by these names; the GLSL sources get the same names as #defines, inserted
// after their #version line when the pipelines are built, and index uExtra only through them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velm::slot {

// The fog step (velm_fog_update).
inline constexpr int FOG_VORTEX = 0;  // point vortices, strongest first: (x, y, g, rc)
inline constexpr int FOG_VORTEX_N = 16;
inline constexpr int FOG_EDDY = 16;  // ambient eddies: (x, y, rc, g × sin²(π t / life))
inline constexpr int FOG_EDDY_N = 4;
inline constexpr int FOG_DISC = 20;  // the sunfish body discs while it is on screen: (x, y, r, 0)
inline constexpr int FOG_DISC_N = 7;
inline constexpr int FOG_WORLD = 27;  // (world W, H, clock, dt)
inline constexpr int FOG_FISH = 28;   // (fish speed U, heading ±1, init flag, 0)
inline constexpr int FOG_SIZE = 29;   // (fog texels wide, high, 0, 0)
inline constexpr int FOG_VECTORS = 30;

// The final composite (velm_final).
inline constexpr int FINAL_MURK = 0;         // (murk amount, 0, 0, 0)
inline constexpr int FINAL_SHADOW_POSE = 1;  // (x, y, heading, fade) of the passing giant
inline constexpr int FINAL_SHADOW_SIZE = 2;  // (half length, width, larger width, 0)
inline constexpr int FINAL_BASE =
    3;  // (r, g, b, v): the background colour; v 1: the visitors' image in texture 0
inline constexpr int FINAL_LAYER_GAIN = 4;  // gains of the blurred images of textures 2, 3, 4; 0: none
inline constexpr int FINAL_VECTORS = 5;

// The frosted glass (velm_glass).
inline constexpr int GLASS_HEAD = 0;  // (pane count, pixels per point, over flag, 0)
inline constexpr int GLASS_PANE = 1;  // per pane: (x, y, w, h), then (radius, 0, 0, 0)
inline constexpr int GLASS_PANE_STRIDE = 2;
inline constexpr int GLASS_MAX_PANES = 4;
inline constexpr int GLASS_VECTORS = GLASS_PANE + GLASS_PANE_STRIDE * GLASS_MAX_PANES;

struct Named {
  std::string_view name;
  int value;
};

inline constexpr std::array<Named, 21> kAll = {{
    {"FOG_VORTEX", FOG_VORTEX},
    {"FOG_VORTEX_N", FOG_VORTEX_N},
    {"FOG_EDDY", FOG_EDDY},
    {"FOG_EDDY_N", FOG_EDDY_N},
    {"FOG_DISC", FOG_DISC},
    {"FOG_DISC_N", FOG_DISC_N},
    {"FOG_WORLD", FOG_WORLD},
    {"FOG_FISH", FOG_FISH},
    {"FOG_SIZE", FOG_SIZE},
    {"FOG_VECTORS", FOG_VECTORS},
    {"FINAL_MURK", FINAL_MURK},
    {"FINAL_SHADOW_POSE", FINAL_SHADOW_POSE},
    {"FINAL_SHADOW_SIZE", FINAL_SHADOW_SIZE},
    {"FINAL_BASE", FINAL_BASE},
    {"FINAL_LAYER_GAIN", FINAL_LAYER_GAIN},
    {"FINAL_VECTORS", FINAL_VECTORS},
    {"GLASS_HEAD", GLASS_HEAD},
    {"GLASS_PANE", GLASS_PANE},
    {"GLASS_PANE_STRIDE", GLASS_PANE_STRIDE},
    {"GLASS_MAX_PANES", GLASS_MAX_PANES},
    {"GLASS_VECTORS", GLASS_VECTORS},
}};

// One "#define NAME value" line per slot.
std::string glslDefines();
// The source with the defines (and any further lines given) inserted after its first line, the #version.
std::string withSlots(const std::string& src, const std::string& more = "");

}  // namespace velm::slot
