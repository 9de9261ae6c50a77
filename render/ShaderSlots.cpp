/*
 * Splices the slot table as #define lines behind a shader's first line, since GLSL wants #version
 * ahead of them.
 */
#include "render/ShaderSlots.h"

namespace velm::slot {

std::string glslDefines() {
  std::string s;
  for (const Named& n : kAll) {
    s += "#define ";
    s += n.name;
    s += ' ';
    s += std::to_string(n.value);
    s += '\n';
  }
  return s;
}

std::string withSlots(const std::string& src, const std::string& more) {
  const auto eol = src.find('\n');
  // The added newline keeps #define off the only line.
  if (eol == std::string::npos) return src + "\n" + glslDefines() + more;
  return src.substr(0, eol + 1) + glslDefines() + more + src.substr(eol + 1);
}

}  // namespace velm::slot
