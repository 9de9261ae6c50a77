// One vertex of the sunfish and tadpole meshes as the mesh shaders read it: position in mesh units, unit
// normal, colour 0 … 1, the glow channel (where the shaders brighten) and the part number; 48 bytes.
#pragma once

namespace velm {

struct FishVertex {
  float px = 0, py = 0, pz = 0;
  float nx = 0, ny = 0, nz = 0;
  float r = 0, g = 0, b = 0;
  float glow = 0;
  float part = 0;
  float pad = 0;
};
static_assert(sizeof(FishVertex) == 48, "the mesh shaders read twelve tightly packed floats");

}  // namespace velm
