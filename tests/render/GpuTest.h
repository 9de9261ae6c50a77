// Shared set-up of the GPU tests: one headless EGL context per test binary, the shader sources from the
// source tree, and small helpers to fill layers and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "model/DepthLayers.h"
#include "platform/EglHeadless.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/PondPipelines.h"
#include "render/VelmRenderer.h"

namespace velm::test {

class GpuTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    std::string err;
    if (!ctx()) ctx() = EglHeadless::make(err);
    ASSERT_TRUE(ctx()) << err;
    lib() =
        ShaderLibrary::load(VELM_SHADER_DIR, PondPipelines::functionNames(), FishRenderer::functionNames());
    ASSERT_TRUE(lib().has_value());
  }
  static std::unique_ptr<EglHeadless>& ctx() {
    static std::unique_ptr<EglHeadless> c;
    return c;
  }
  static std::optional<ShaderLibrary>& lib() {
    static std::optional<ShaderLibrary> l;
    return l;
  }
};

// Every layer of the painter's last frame, copied out with its mode runs.
struct PaintedLayers {
  std::array<std::vector<VelmVertex>, NL> layers;
  std::array<std::vector<ModeRun>, NL> runs;
};
inline PaintedLayers copyLayers(PondPainter& painter) {
  PaintedLayers out;
  for (int i = 0; i < NL; ++i) {
    out.layers[i].resize(static_cast<std::size_t>(painter.count(i)));
    painter.copyLayer(i, out.layers[i].data());
    out.runs[i] = painter.modes(i);
  }
  return out;
}

// A quad of two triangles covering [x0, x1] x [y0, y1] in world units in one colour (premultiplied).
inline void pushRect(std::vector<VelmVertex>& v, float x0, float y0, float x1, float y1, float r, float g,
                     float b, float a) {
  const VelmVertex p[6] = {{x0, y0, r, g, b, a}, {x1, y0, r, g, b, a}, {x1, y1, r, g, b, a},
                           {x0, y0, r, g, b, a}, {x1, y1, r, g, b, a}, {x0, y1, r, g, b, a}};
  v.insert(v.end(), p, p + 6);
}

// The RGBA of pixel (x, y) of a read-back image of width w (rows bottom to top).
inline std::array<float, 4> px(const std::vector<float>& img, int w, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
  return {img[i], img[i + 1], img[i + 2], img[i + 3]};
}

// The shaders of the source tree copied into a folder of their own, where `file` does not compile when
// `define` is defined (a line that is no declaration is put after its version line); the folder goes with
// the object. lib is empty when the copy could not be loaded.
struct BrokenShaders {
  BrokenShaders(const std::string& folder, const std::string& file, const std::string& define)
      : dir(std::filesystem::temp_directory_path() / folder) {
    std::filesystem::remove_all(dir);
    std::filesystem::copy(VELM_SHADER_DIR, dir);
    std::string text;
    {
      std::ifstream in(dir / file);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto eol = text.find('\n');
    if (eol == std::string::npos) return;
    text.insert(eol + 1, "#ifdef " + define + "\nthis is not ( a declaration;\n#endif\n");
    std::ofstream(dir / file, std::ios::trunc) << text;
    lib = ShaderLibrary::load(dir.string(), PondPipelines::functionNames());
  }
  ~BrokenShaders() {
    std::error_code e;
    std::filesystem::remove_all(dir, e);
  }
  BrokenShaders(const BrokenShaders&) = delete;
  BrokenShaders& operator=(const BrokenShaders&) = delete;
  std::filesystem::path dir;
  std::optional<ShaderLibrary> lib;
};

}  // namespace velm::test
