// The icongen executable as it is run to remake the committed icons: a drawn organism on a round drop at
// every size, transparent outside it; the committed icons are its output; bad arguments write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/CairoImage.h"

namespace velm::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

int icongen(const std::string& args) {
  const int status = std::system((std::string(ICONGEN_EXE) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path scratch(const std::string& name) {
  const fs::path d = fs::path(SCRATCH_DIR) / name;
  fs::remove_all(d);
  return d;
}

struct Pixel {
  double r, g, b, a;  // premultiplied, 0..1
};

Pixel at(const CairoImage& img, int x, int y) {
  const std::uint32_t p = img.pixels()[y * (img.stride() / 4) + x];
  return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0, (p >> 24) / 255.0};
}

// The default icons, made into a scratch folder of their own.
fs::path makeIcons(const std::string& name) {
  const fs::path d = scratch(name);
  EXPECT_EQ(icongen("--out " + d.string()), 0);
  return d;
}

TEST(IconGen, EverySizeIsADrawingOnARoundDrop) {
  const fs::path made = makeIcons("drop");
  for (const int n : kSizes) {
    SCOPED_TRACE(n);
    const auto img = CairoImage::loadPng((made / ("velmora-" + std::to_string(n) + ".png")).string());
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), n);
    ASSERT_EQ(img->height(), n);
    // Opaque inside the drop, transparent outside it, with at most a pixel of soft edge between.
    const double c = n / 2.0, radius = 0.47 * n;
    int bright = 0, inner = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const Pixel p = at(*img, x, y);
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
        if (d > radius + 1) {
          ASSERT_EQ(p.a, 0) << x << "," << y;
        }
        if (d < radius - 1) {
          ASSERT_EQ(p.a, 1) << x << "," << y;
        }
        if (d < 0.4 * n) {
          ++inner;
          bright += std::max({p.r, p.g, p.b}) > 0.35;
        }
      }
    // The organism stands out of the dark water over a good part of the middle.
    EXPECT_GT(bright, inner / 10);
  }
}

TEST(IconGen, TheCommittedIconsAreItsOutput) {
  const fs::path dir = makeIcons("committed");
  for (const int n : kSizes) {
    SCOPED_TRACE(n);
    const std::string name = "velmora-" + std::to_string(n) + ".png";
    const auto made = CairoImage::loadPng((dir / name).string());
    const auto kept = CairoImage::loadPng((fs::path(VELM_ICON_DIR) / name).string());
    ASSERT_TRUE(made && kept);
    ASSERT_EQ(kept->width(), n);
    ASSERT_EQ(kept->height(), n);
    double diff = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const Pixel a = at(*made, x, y), b = at(*kept, x, y);
        diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
      }
    // Small changes of the drawing pass; anything more wants the icons remade (icongen --out
    // resources/icons).
    EXPECT_LT(diff / (4.0 * n * n), 0.03)
        << "remake them: build/default/tools/icongen/icongen --out resources/icons";
  }
}

TEST(IconGen, BadArgumentsFailAndWriteNothing) {
  struct Case {
    const char* args;
    int code;
  };
  for (const Case& k : {Case{"--species nosuchthing", 2}, Case{"--sizes 16,,32", 2}, Case{"--sizes 4", 2},
                        Case{"--sizes 16,x", 2}, Case{"--phase", 2}, Case{"--colour red", 2}, Case{"", 2}}) {
    SCOPED_TRACE(k.args);
    const fs::path d = scratch("bad");
    const std::string out = std::string(k.args).empty() ? "" : " --out " + d.string();
    EXPECT_EQ(icongen(std::string(k.args) + out), k.code);
    EXPECT_FALSE(fs::exists(d));
  }
  // Chosen sizes only.
  const fs::path d = scratch("chosen");
  ASSERT_EQ(icongen("--sizes 20,40 --out " + d.string()), 0);
  EXPECT_TRUE(fs::exists(d / "velmora-20.png"));
  EXPECT_TRUE(fs::exists(d / "velmora-40.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace velm::test
