/*
 * Issues the GL draws, blurs and timing queries of a frame on one shared vertex array. begin()
 * picks the target, and draw() and quad() then paint into it with the pipeline's program and blend
 * mode. A blur runs as two one-dimensional passes through a scratch image, either with the general
 * program or with programs that have their kernel compiled in. Frame times come from three
 * rotating pairs of timestamp queries, read later without waiting, and optional marks split a
 * frame into labelled passes. Blurs and resolves change the bound framebuffer, so begin() is
 * needed again before further drawing.
 */
#include "platform/GpuEncoder.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace velm {
namespace {

// Sets the blend state for one draw. Over expects premultiplied colour: a source of 0.5 with alpha
// 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0.
void applyBlend(GpuBlend b, float gain) {
  if (b == GpuBlend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  switch (b) {
    case GpuBlend::Add:
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case GpuBlend::Over:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    // The source's colour adds nothing; its alpha alone scales down what is there.
    case GpuBlend::Erase:
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      break;
    // Adds the source scaled by the gain through the constant blend colour, so the shader need not
    // know the gain: 0.8 at gain 0.25 adds 0.2.
    case GpuBlend::Haze:
      glBlendColor(gain, gain, gain, gain);
      glBlendFuncSeparate(GL_CONSTANT_COLOR, GL_ONE, GL_CONSTANT_ALPHA, GL_ONE);
      break;
    case GpuBlend::Off:
      break;
  }
}

// uniforms holds eight floats, four for uView and four for uMisc. With nullptr the program keeps
// the values it was last given; a location below zero means the program has no such uniform.
void setCommon(const GpuProgram& prog, const float* uniforms) {
  glUseProgram(prog.id());
  if (uniforms) {
    if (prog.uView >= 0) glUniform4fv(prog.uView, 1, uniforms);
    if (prog.uMisc >= 0) glUniform4fv(prog.uMisc, 1, uniforms + 4);
  }
}

}  // namespace

std::unique_ptr<GpuEncoder> GpuEncoder::make(const std::string& blurVertex, const std::string& blurFragment,
                                             std::string& error) {
  auto e = std::make_unique<GpuEncoder>(Key{});
  e->blurProg_ = GpuProgram::make(blurVertex, blurFragment, error);
  if (!e->blurProg_) return nullptr;
  // The sources are kept because blurProgram() compiles variants of them later.
  e->blurVertex_ = blurVertex;
  e->blurFragment_ = blurFragment;
  glGenVertexArrays(1, &e->vao_);
  // A start and an end timestamp for three frames in flight.
  glGenQueries(6, e->queries_.data());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  return e;
}

GpuEncoder::~GpuEncoder() {
  // The mark queries exist only once pass timing has been switched on.
  if (markQueries_[0]) glDeleteQueries(kMaxMarks + 1, markQueries_.data());
  glDeleteQueries(6, queries_.data());
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuEncoder::begin(const GpuTexture& target, const float* clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
  glViewport(0, 0, target.width(), target.height());
  // This has to precede the clear, which a scissor left on by scissor() would restrict.
  glDisable(GL_SCISSOR_TEST);
  if (clear) {
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

void GpuEncoder::draw(const GpuPipeline& p, const GpuBuffer& buf, std::size_t byteOffset, std::int64_t first,
                      std::int64_t count, const float* uniforms, float gain) {
  if (count <= 0 || first < 0 || !p.program) return;
  // A vertex is 24 bytes, two floats and then four. Offset 48, first 3 and count 3 end at 48 + 6 *
  // 24 = 192, so a buffer of 192 bytes just suffices.
  const std::size_t end = byteOffset + static_cast<std::size_t>(first + count) * 24;
  if (end > buf.length()) return;  // never read beyond the buffer
  setCommon(*p.program, uniforms);
  if (p.program->uGain >= 0) glUniform1f(p.program->uGain, gain);
  ++draws_;
  // The gain has already gone to the shader as a uniform, so the blend constant stays at 1 and it
  // is not applied twice.
  applyBlend(p.blend, 1.f);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buf.id());
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  const auto base = static_cast<std::uintptr_t>(byteOffset);
  // With a buffer bound, the pointer argument is a byte offset into it; the second attribute
  // starts after the two floats of the first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(base));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(base + 8));
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuEncoder::quad(const GpuPipeline& p, const GpuTexture* tex0, const GpuTexture* tex1,
                      const float* uniforms, const float* extra, int extraCount, float gain) {
  quad(p, {tex0, tex1, nullptr, nullptr, nullptr}, uniforms, extra, extraCount, gain);
}

// Negative sizes become 0, since GL rejects them and would keep the old rectangle. The test stays
// on until begin() or a blur turns it off.
void GpuEncoder::scissor(int x, int y, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

// Sets up program, uniforms, blending and textures for both quad() forms; false, with nothing
// changed, when the pipeline has no program.
bool GpuEncoder::bindQuad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
                          const float* uniforms, const float* extra, int extraCount, float gain) {
  if (!p.program) return false;
  setCommon(*p.program, uniforms);
  if (p.program->uExtra >= 0 && extra && extraCount > 0) glUniform4fv(p.program->uExtra, extraCount, extra);
  if (p.program->uExtraN >= 0) glUniform1i(p.program->uExtraN, extra ? extraCount : 0);
  applyBlend(p.blend, gain);
  // Counting down leaves texture unit 0 active at the end. A null entry unbinds its unit's 2D
  // texture, so no image from an earlier draw stays there.
  for (int i = kMaxTextures - 1; i >= 0; --i) {
    const GpuTexture* t = tex[static_cast<std::size_t>(i)];
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(t && t->multisampleTexture() ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D,
                  t ? t->texture() : 0);
  }
  glBindVertexArray(vao_);
  return true;
}

void GpuEncoder::quad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
                      const float* uniforms, const float* extra, int extraCount, float gain) {
  if (!bindQuad(p, tex, uniforms, extra, extraCount, gain)) return;
  // No vertex data is read: the shader has to make the three corners from the vertex index.
  glDisableVertexAttribArray(0);
  glDisableVertexAttribArray(1);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GpuEncoder::quad(const GpuPipeline& p, const std::array<const GpuTexture*, kMaxTextures>& tex,
                      const GpuBuffer& buf, std::int64_t first, std::int64_t count, const float* uniforms,
                      const float* extra, int extraCount, float gain) {
  if (count <= 0 || first < 0 || static_cast<std::size_t>(first + count) * 24 > buf.length()) return;
  if (!bindQuad(p, tex, uniforms, extra, extraCount, gain)) return;
  glBindBuffer(GL_ARRAY_BUFFER, buf.id());
  // Uses the same 24-byte vertices as draw() but reads just their first two floats.
  glEnableVertexAttribArray(0);
  glDisableVertexAttribArray(1);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 24, nullptr);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuEncoder::resolve(const GpuTexture& msaa, const GpuTexture& dst) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo());
  // GL resolves samples only between rectangles of equal size, so both textures must have the same
  // dimensions. An active scissor would cut the copy too.
  glBlitFramebuffer(0, 0, msaa.width(), msaa.height(), 0, 0, dst.width(), dst.height(), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Finds an image of the same size and format or makes one in the next of four slots, in turn. Its
// contents are left over from earlier use, and the pointer lasts until its slot is replaced. It
// can be null, which blurPasses() checks.
const GpuTexture* GpuEncoder::scratchFor(const GpuTexture& like) {
  // A few scratch images are kept, so layers of two sizes (reduced layers and the glass copy) do not
  // remake them every frame.
  for (auto& s : scratch_)
    if (s && s->width() == like.width() && s->height() == like.height() && s->format() == like.format())
      return s.get();
  auto& slot = scratch_[scratchNext_];
  scratchNext_ = (scratchNext_ + 1) % 4;
  slot = GpuTexture::make(like.format(), like.width(), like.height());
  return slot.get();
}

// For name TAP and one pair this writes TAPS as 1, then TAP_WEIGHTS and TAP_OFFSETS with two
// values, the centre first.
std::string GpuEncoder::tapDefines(const char* name, int pairs, const float* offsets, const float* weights) {
  const auto n = static_cast<std::size_t>(pairs + 1);
  std::string defines = std::string("#define ") + name + "S " + std::to_string(pairs) + "\n";
  char num[32];
  for (int list = 0; list < 2; ++list) {
    defines += std::string("#define ") + name + (list == 0 ? "_WEIGHTS " : "_OFFSETS ");
    for (std::size_t i = 0; i < n; ++i) {
      // Nine decimals in exponent form are enough to bring back the same float.
      std::snprintf(num, sizeof num, "%s%.9e", i ? ", " : "",
                    static_cast<double>(list == 0 ? weights[i] : offsets[i]));
      defines += num;
    }
    defines += "\n";
  }
  return defines;
}

// Compares bit-close values without tolerance, so a slightly different sigma counts as another
// kernel. Entries beyond the centre and p taps are ignored.
bool GpuEncoder::Taps::same(int p, const float* o, const float* w) const {
  const auto n = static_cast<std::size_t>(p + 1);
  return p == pairs && std::equal(o, o + n, offsets.begin()) && std::equal(w, w + n, weights.begin());
}

void GpuEncoder::Taps::set(int p, const float* o, const float* w) {
  const auto n = static_cast<std::size_t>(p + 1);
  pairs = p;
  std::copy(o, o + n, offsets.begin());
  std::copy(w, w + n, weights.begin());
}

// Looks for a program with exactly these taps and add flag, and on a miss compiles one into the
// slot with the lowest use count.
const GpuProgram& GpuEncoder::blurProgram(int pairs, const float* offsets, const float* weights, bool add) {
  BlurKernel* slot = &kernels_[0];
  for (BlurKernel& k : kernels_) {
    if (k.prog && k.add == add && k.taps.same(pairs, offsets, weights)) {
      k.used = ++kernelClock_;
      return *k.prog;
    }
    if (k.used < slot->used) slot = &k;
  }
  // The least recently used slot takes the new kernel, written into the source as constants.
  std::string defines = tapDefines("TAP", pairs, offsets, weights);
  if (add) defines += "#define ADD 1\n";
  auto withDefines = [](std::string src, const std::string& d) {
    const std::size_t line = src.find('\n');
    // The defines go in after the first line, because GLSL wants its version directive ahead of
    // them.
    src.insert(line == std::string::npos ? src.size() : line + 1, d);
    return src;
  };
  std::string error;
  slot->prog = GpuProgram::make(blurVertex_, withDefines(blurFragment_, defines), error);
  slot->taps.set(pairs, offsets, weights);
  slot->add = add;
  slot->used = ++kernelClock_;
  kernelsBuilt_ += slot->prog ? 1 : 0;
  // When compiling fails, the general program stands in and gets the taps as uniforms. The slot is
  // then empty and matches no later request.
  return slot->prog ? *slot->prog : *blurProg_;
}

// Fills in the centre tap at index 0 and the taps of one side after it, and returns how many there
// are on that side. The shader's other side mirrors them, which is why side weights count twice in
// the sum; dividing by it keeps the brightness.
int GpuEncoder::blurTaps(float sigma, bool exact, float* offsets, float* weights) {
  double w[kMaxRadius + 2] = {};
  int radius = blurRadius(sigma);
  if (!exact && radius > 0) {
    // Whole pairs out to 3 sigma: a last tap alone beyond it is dropped, a pair's partner comes free.
    radius = std::max(1, static_cast<int>(std::floor(3.0 * sigma)));
    // An odd radius grows by one to complete its last pair: sigma 1 gives 3, then 4, so two
    // fetches per side.
    radius = std::min(radius + radius % 2, kMaxRadius + 1);
  }
  if (radius > 0) {
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
      w[i] = std::exp(-0.5 * i * i / (double(sigma) * sigma));
      sum += i == 0 ? w[i] : 2.0 * w[i];
    }
    for (int i = 0; i <= radius; ++i) w[i] /= sum;
  } else {
    w[0] = 1;
  }
  offsets[0] = 0;
  weights[0] = static_cast<float>(w[0]);
  int pairs = 0;
  for (int i = 1; i <= radius; i += exact ? 1 : 2) {
    ++pairs;
    // Texels i and i + 1 from one fetch between them: linear filtering weighs them by where it lands.
    const double a = w[i], b = exact || i + 1 > radius ? 0.0 : w[i + 1];
    // At sigma 1 the first pair weighs 0.607 and 0.135 before scaling, so the fetch lands at 1 +
    // 0.135 / 0.742 = 1.18.
    offsets[pairs] = static_cast<float>(i + b / (a + b));
    weights[pairs] = static_cast<float>(a + b);
  }
  return pairs;
}

int GpuEncoder::blurRadius(float sigma) {
  // Written so that NaN, infinity, negative and tiny sigmas all end as radius 0, meaning no blur.
  // Sigma 1.5 gives ceil(4.5) = 5.
  if (!(std::isfinite(sigma) && sigma >= 0.01f)) return 0;
  const double r = std::ceil(3.0 * sigma);
  return r > kMaxRadius ? kMaxRadius : static_cast<int>(r);
}

void GpuEncoder::blur(const GpuTexture& src, const GpuTexture& dst, float sigma, bool exact,
                      const std::array<int, 4>* rect, const GpuTexture* add, float addGain) {
  blurPasses(src, dst, sigma, exact, rect, add, addGain, false);
}

void GpuEncoder::blurAcross(const GpuTexture& src, const GpuTexture& dst, float sigma) {
  blurPasses(src, dst, sigma, false, nullptr, nullptr, 0, true);
}

void GpuEncoder::blurPasses(const GpuTexture& src, const GpuTexture& dst, float sigma, bool exact,
                            const std::array<int, 4>* rect, const GpuTexture* add, float addGain,
                            bool acrossOnly) {
  // A blur in one direction needs no image in between and writes straight to the destination.
  const GpuTexture* mid = acrossOnly ? &dst : scratchFor(dst);
  if (!mid) return;
  // Scaling down: the first pass reads the source at the centre of each destination texel, so every tap
  // is one linearly filtered read of the source beneath it (a 2 x 2 box at half size), at whole texels.
  const bool down = src.width() != dst.width() || src.height() != dst.height();
  float offsets[2][kMaxRadius + 1] = {}, weights[2][kMaxRadius + 1] = {};
  // Merged taps rely on filtering between neighbouring texels of an equally sized source, so a
  // first pass that also scales down uses single taps.
  const int pairs[2] = {blurTaps(sigma, exact || down, offsets[0], weights[0]),
                        blurTaps(sigma, exact, offsets[1], weights[1])};
  glDisable(GL_BLEND);
  if (rect) {
    glEnable(GL_SCISSOR_TEST);
    glScissor((*rect)[0], (*rect)[1], std::max((*rect)[2], 0), std::max((*rect)[3], 0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  const GpuTexture* from[2] = {&src, mid};
  const GpuTexture* to[2] = {mid, &dst};
  for (int pass = 0; pass < (acrossOnly ? 1 : 2); ++pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, to[pass]->fbo());
    glViewport(0, 0, to[pass]->width(), to[pass]->height());
    const bool adding = pass == 1 && add;
    const GpuProgram& prog =
        fixedKernels_ ? blurProgram(pairs[pass], offsets[pass], weights[pass], adding) : *blurProg_;
    glUseProgram(prog.id());
    // The general program has this uniform and takes its taps here; a program with a compiled
    // kernel has them as constants.
    if (prog.uRadius >= 0) {
      glUniform1i(prog.uRadius, pairs[pass]);
      glUniform1fv(prog.uWeights, kMaxRadius + 1, weights[pass]);
      glUniform1fv(prog.uOffsets, kMaxRadius + 1, offsets[pass]);
    }
    glUniform2f(prog.uDir, pass == 0 ? 1.f : 0.f, pass == 0 ? 0.f : 1.f);
    // Steps are measured in the target's texels, so at half size one step of the first pass covers
    // two source texels.
    glUniform2f(prog.uTexel, 1.f / static_cast<float>(to[pass]->width()),
                1.f / static_cast<float>(to[pass]->height()));
    glUniform1f(prog.uAddGain, adding ? addGain : 0.f);
    glActiveTexture(GL_TEXTURE1);
    // The extra image is added in the second pass alone; otherwise it would be blurred as well.
    glBindTexture(GL_TEXTURE_2D, adding ? add->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from[pass]->texture());
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDisable(GL_SCISSOR_TEST);
}

namespace {

// User and system time of all the process's threads together, so work on a driver's threads is
// included.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

void GpuEncoder::setPassTiming(bool on, bool finishEach) {
  if (on && !markQueries_[0]) glGenQueries(kMaxMarks + 1, markQueries_.data());
  passTiming_ = on;
  finishEach_ = on && finishEach;
  // Below zero, mark() does nothing until the next beginFrame() has set the starting timestamp.
  marks_ = -1;
}

void GpuEncoder::mark(const char* label) {
  if (!passTiming_ || marks_ < 0 || marks_ >= kMaxMarks) return;
  // The pointer is kept, not the text, so the label must live until passTimes() has read it. Label
  // i names the stretch between queries i and i + 1.
  markLabels_[marks_] = label;
  glQueryCounter(markQueries_[++marks_], GL_TIMESTAMP);
  if (finishEach_) {
    glFinish();
    markCpu_[static_cast<std::size_t>(marks_)] = processCpuSeconds();
  }
}

// Sums the stretches by label. Timestamps 100, 400, 900 and 1000 ns labelled A, B, A give A 400 ns
// and B 500 ns. Reading a result waits for the GPU to deliver it.
int GpuEncoder::passTimes(std::array<PassTime, kMaxMarks>& out) {
  int n = 0;
  if (marks_ < 1) return 0;
  GLuint64 prev = 0;
  glGetQueryObjectui64v(markQueries_[0], GL_QUERY_RESULT, &prev);
  for (int i = 0; i < marks_; ++i) {
    GLuint64 t = 0;
    glGetQueryObjectui64v(markQueries_[i + 1], GL_QUERY_RESULT, &t);
    const double s = t > prev ? static_cast<double>(t - prev) * 1e-9 : 0.0;
    // Keeps the latest time seen, so a timestamp that runs backwards counts as zero and is not
    // made up for in the next stretch.
    prev = std::max(prev, t);
    int k = 0;
    while (k < n && std::strcmp(out[k].label, markLabels_[i]) != 0) ++k;
    if (k == n) out[n++] = {markLabels_[i], 0, 0};
    out[k].seconds += s;
    if (finishEach_)
      out[k].cpuSeconds += markCpu_[static_cast<std::size_t>(i + 1)] - markCpu_[static_cast<std::size_t>(i)];
  }
  return n;
}

void GpuEncoder::beginFrame() {
  draws_ = 0;
  if (passTiming_) {
    if (finishEach_) {
      // Waiting here keeps work queued before the frame out of the first pass's CPU time.
      glFinish();
      markCpu_[0] = processCpuSeconds();
    }
    glQueryCounter(markQueries_[0], GL_TIMESTAMP);
    marks_ = 0;
  }
  if (queryOpen_) return;
  if (pending_[queryIndex_]) return;  // the query of three frames ago is still unread
  glQueryCounter(queries_[queryIndex_ * 2], GL_TIMESTAMP);
  queryOpen_ = true;
}

void GpuEncoder::endFrame() {
  if (!queryOpen_) return;
  glQueryCounter(queries_[queryIndex_ * 2 + 1], GL_TIMESTAMP);
  queryOpen_ = false;
  pending_[queryIndex_] = true;
  // Moves on to the next of the three pairs, leaving this one for takeGpuTimes().
  queryIndex_ = (queryIndex_ + 1) % 3;
}

// Adds finished frame times to seconds, which the caller must set beforehand, and returns how many
// frames were added.
int GpuEncoder::takeGpuTimes(double& seconds) {
  int n = 0;
  for (int k = 0; k < 3; ++k) {
    const int i = (queryIndex_ + k) % 3;  // oldest first
    if (!pending_[i]) continue;
    GLint ready = 0;
    // Asking for the end timestamp is enough: it was issued after the start, so the reads below do
    // not wait.
    glGetQueryObjectiv(queries_[i * 2 + 1], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) continue;
    GLuint64 a = 0, b = 0;
    glGetQueryObjectui64v(queries_[i * 2], GL_QUERY_RESULT, &a);
    glGetQueryObjectui64v(queries_[i * 2 + 1], GL_QUERY_RESULT, &b);
    // The pair is freed before the check, so a frame with unusable times cannot block its slot.
    pending_[i] = false;
    if (b <= a) continue;  // only a start before the end counts
    seconds += static_cast<double>(b - a) * 1e-9;
    ++n;
  }
  return n;
}

void GpuEncoder::finish() {
  glFinish();
}

std::string GpuEncoder::rendererName() {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

}  // namespace velm
