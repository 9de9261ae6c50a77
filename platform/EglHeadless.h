// A headless OpenGL 3.3 core context through EGL on the surfaceless platform: no display, no window; all
// drawing goes into framebuffer objects. Current on the constructing thread for its whole life.
#pragma once

#include <memory>
#include <string>

namespace velm {

class EglHeadless {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit EglHeadless(Key) {}
  // nullptr (with a reason in `error`) when no 3.3 core context can be made.
  static std::unique_ptr<EglHeadless> make(std::string& error);
  ~EglHeadless();
  EglHeadless(const EglHeadless&) = delete;
  EglHeadless& operator=(const EglHeadless&) = delete;
  // The GL renderer string ("llvmpipe ...").
  std::string renderer() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace velm
