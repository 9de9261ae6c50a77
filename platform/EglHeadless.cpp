/*
 * Makes an OpenGL context without a window by going through EGL step by step, with a reason in the
 * error string for whichever step fails. Handles are stored in the object as soon as they exist,
 * so an early return lets the destructor undo what was done so far.
 */
#include "platform/EglHeadless.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace velm {

std::unique_ptr<EglHeadless> EglHeadless::make(std::string& error) {
  auto c = std::make_unique<EglHeadless>(Key{});
  EGLDisplay dpy = EGL_NO_DISPLAY;
  // Asked without a display, this looks at the client extensions, which are known before any
  // display is opened.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) {
    error = "no surfaceless EGL display";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) {
    error = "eglInitialize failed";
    return nullptr;
  }
  c->display_ = dpy;
  // EGL starts out with OpenGL ES as the bound API, so this must come before the context is
  // created.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "no desktop OpenGL through EGL";
    return nullptr;
  }
  // The surface type is named because EGL would otherwise look for configs that support windows.
  const EGLint cfgAttr[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig cfg = nullptr;
  EGLint n = 0;
  if (!eglChooseConfig(dpy, cfgAttr, &cfg, 1, &n) || n < 1) cfg = nullptr;
  const EGLint ctxAttr[] = {EGL_CONTEXT_MAJOR_VERSION,
                            3,
                            EGL_CONTEXT_MINOR_VERSION,
                            3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                            EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttr);
  if (ctx == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 core context";
    return nullptr;
  }
  c->context_ = ctx;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    error = "eglMakeCurrent failed";
    return nullptr;
  }
  // The version can be read only now that the context is current; 33 stands for 3.3.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL below 3.3";
    return nullptr;
  }
  return c;
}

EglHeadless::~EglHeadless() {
  auto dpy = static_cast<EGLDisplay>(display_);
  if (!dpy) return;
  // Unbinding comes first, since EGL puts off destroying a context that is still current.
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
  // The display is process-wide and shared by every EGL user of the process, so it is not terminated:
  // that would unload the driver under any other context still alive.
}

std::string EglHeadless::renderer() const {
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "";
}

}  // namespace velm
