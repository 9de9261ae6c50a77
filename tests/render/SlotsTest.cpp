// The slot names of the extra vectors: the shaders index them only by name, and every name they use is
// one the C++ side defines with the value it fills.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "render/PondPipelines.h"
#include "render/ShaderSlots.h"

namespace velm::test {
namespace {

std::string readShader(const std::string& name) {
  std::ifstream in(std::string(VELM_SHADER_DIR) + "/" + name + ".glsl");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ShaderSlots, ShadersUseOnlyDefinedNamesAndNoRawSlots) {
  std::set<std::string> defined;
  for (const auto& n : slot::kAll) defined.insert(std::string(n.name));
  EXPECT_EQ(defined.size(), slot::kAll.size()) << "a name defined twice";
  const std::regex raw(R"(uExtra\s*\[\s*[0-9])");
  const std::regex name(R"(\b(FOG|FINAL|GLASS)_[A-Z_]+\b)");
  int used = 0;
  for (const auto& fn : PondPipelines::functionNames()) {
    const std::string src = readShader(fn);
    ASSERT_FALSE(src.empty()) << fn;
    EXPECT_FALSE(std::regex_search(src, raw)) << fn << " indexes uExtra by a number";
    for (auto it = std::sregex_iterator(src.begin(), src.end(), name); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(defined.count(it->str())) << fn << " uses undefined " << it->str();
      ++used;
    }
  }
  EXPECT_GT(used, 10);
}

TEST(ShaderSlots, DefinesFollowTheVersionLineWithTheTableValues) {
  const std::string s = slot::withSlots("#version 330 core\nvoid main() {}\n");
  EXPECT_EQ(s.rfind("#version 330 core\n#define ", 0), 0u);
  for (const auto& n : slot::kAll)
    EXPECT_NE(s.find("#define " + std::string(n.name) + " " + std::to_string(n.value) + "\n"),
              std::string::npos);
  // The layouts the C++ fills: fog sources end with world, fish and size; panes fit the glass array.
  EXPECT_EQ(slot::FOG_DISC + slot::FOG_DISC_N, slot::FOG_WORLD);
  EXPECT_EQ(slot::FOG_VORTEX + slot::FOG_VORTEX_N, slot::FOG_EDDY);
  EXPECT_EQ(slot::FOG_SIZE + 1, slot::FOG_VECTORS);
  EXPECT_EQ(slot::GLASS_VECTORS, 9);
}

}  // namespace
}  // namespace velm::test
