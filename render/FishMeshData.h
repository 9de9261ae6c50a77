// The sunfish and tadpole meshes built into the program: vertex and triangle counts, the coordinate scale
// of the quantised positions, and the Base64 texts of positions, normals, colours and indices (defined in
// FishMeshData.cpp, which tools/meshgen writes). Decoded by FishMesh::decode.
#pragma once

#include <string_view>

namespace velm {

inline constexpr int FISH_MESH_N = 7460;
inline constexpr int FISH_MESH_T = 14430;
inline constexpr float FISH_MESH_SCALE = 0.7f;
extern const std::string_view FISH_MESH_POS;
extern const std::string_view FISH_MESH_NOR;
extern const std::string_view FISH_MESH_COL;
extern const std::string_view FISH_MESH_IDX;

inline constexpr int TAD_MESH_N = 4074;
inline constexpr int TAD_MESH_T = 7828;
inline constexpr float TAD_MESH_SCALE = 0.9f;
extern const std::string_view TAD_MESH_POS;
extern const std::string_view TAD_MESH_NOR;
extern const std::string_view TAD_MESH_COL;
extern const std::string_view TAD_MESH_IDX;

}  // namespace velm
