/*
 * Builds a GLSL programme from two source strings and looks up the uniform locations once, so that
 * drawing code can use the stored numbers. Each stage is compiled on its own, then both are
 * linked, and the first step that fails ends the build with its log in the error string. Building
 * leaves no programme current.
 */
#include "platform/GpuProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace velm {
namespace {

// Returns the shader's name, which the caller must delete, or 0 with the log in error. On success
// error is left as it was.
GLuint compile(GLenum stage, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // Zero-filled and one longer than the log, so the text is terminated even when GL reports a
    // length of 0 and writes nothing.
    std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<GpuProgram> GpuProgram::make(const std::string& vertexSrc, const std::string& fragmentSrc,
                                             std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSrc, error);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSrc, error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  auto p = std::make_unique<GpuProgram>(Key{});
  p->id_ = glCreateProgram();
  glAttachShader(p->id_, vs);
  glAttachShader(p->id_, fs);
  // Attribute locations take effect only at the next link, so these come before glLinkProgram.
  glBindAttribLocation(p->id_, 0, "aPos");
  glBindAttribLocation(p->id_, 1, "aColor");
  glLinkProgram(p->id_);
  // A deleted shader lives on while it is attached, so the programme keeps both and they go when
  // it is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p->id_, sizeof log, nullptr, log);
    error = log;
    return nullptr;
  }
  const GLuint id = p->id_;
  p->uView = glGetUniformLocation(id, "uView");
  p->uMisc = glGetUniformLocation(id, "uMisc");
  p->uExtra = glGetUniformLocation(id, "uExtra");
  p->uExtraN = glGetUniformLocation(id, "uExtraN");
  p->uGain = glGetUniformLocation(id, "uGain");
  p->uDir = glGetUniformLocation(id, "uDir");
  p->uRadius = glGetUniformLocation(id, "uRadius");
  p->uWeights = glGetUniformLocation(id, "uWeights");
  p->uOffsets = glGetUniformLocation(id, "uOffsets");
  p->uTexel = glGetUniformLocation(id, "uTexel");
  p->uAddGain = glGetUniformLocation(id, "uAddGain");
  glUseProgram(id);
  const char* const kTex[] = {"uTex0", "uTex1", "uTex2", "uTex3", "uTex4"};
  for (int i = 0; i < 5; ++i) {
    // Samplers keep their unit for as long as the programme stays linked, so setting them here
    // once is enough; glUniform1i writes to the current programme, hence the glUseProgram before
    // it.
    const GLint loc = glGetUniformLocation(id, kTex[i]);
    if (loc >= 0) glUniform1i(loc, i);
  }
  glUseProgram(0);
  return p;
}

GpuProgram::~GpuProgram() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace velm
