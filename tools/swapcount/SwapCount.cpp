// Counts the buffer swaps of a GL program, preloaded into it: LD_PRELOAD=libswapcount.so and
// VELM_SWAPCOUNT=<file>. The file holds one 64-bit counter, raised by every glXSwapBuffers and
// eglSwapBuffers; it is mapped shared, so a reader sees the count at any moment without the program
// doing more than one atomic add per frame.
//
// Programs that link libGL call the swap through their symbol table and reach the wrappers below at once.
// Programs that load GL themselves (SDL dlopens it and asks its glXGetProcAddressARB for the swap) are
// caught by wrapping dlsym and the GetProcAddress functions too: a look-up of either swap returns the
// wrapper, which calls what the look-up found.
// A dlsym(RTLD_NEXT, ...) made through the wrapper searches after this library instead of after its
// caller; the programs measured make none.
//
// Deliberately free of GL headers and of the project's code: it stands between a program and its driver.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

using DlsymFn = void* (*)(void*, const char*);
using GlxSwapFn = void (*)(void*, unsigned long);
using EglSwapFn = unsigned (*)(void*, void*);
using ProcFn = void* (*)(const char*);

DlsymFn realDlsym() {
  static DlsymFn fn = [] {
    auto f = reinterpret_cast<DlsymFn>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
    if (!f) f = reinterpret_cast<DlsymFn>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5"));
    return f;
  }();
  return fn;
}

// The shared counter, or null when no file is named or it cannot be mapped (then swaps pass uncounted).
std::atomic<std::uint64_t>* counter() {
  static std::atomic<std::uint64_t>* c = []() -> std::atomic<std::uint64_t>* {
    const char* path = std::getenv("VELM_SWAPCOUNT");
    if (!path || !*path) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    void* p = MAP_FAILED;
    if (ftruncate(fd, sizeof(std::uint64_t)) == 0)
      p = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(p);
  }();
  return c;
}

void count() {
  if (auto* c = counter()) c->fetch_add(1, std::memory_order_relaxed);
}

std::atomic<GlxSwapFn> glxSwap{nullptr};
std::atomic<EglSwapFn> eglSwap{nullptr};
std::atomic<ProcFn> glxProc{nullptr}, glxProcArb{nullptr}, eglProc{nullptr};

template <typename Fn>
Fn next(std::atomic<Fn>& slot, const char* name) {
  Fn f = slot.load();
  if (!f) {
    f = reinterpret_cast<Fn>(realDlsym()(RTLD_NEXT, name));
    slot.store(f);
  }
  return f;
}

void* wrapLookup(const char* name, void* found);

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void glXSwapBuffers(void* dpy, unsigned long drawable) {
  count();
  if (GlxSwapFn f = next(glxSwap, "glXSwapBuffers")) f(dpy, drawable);
}

__attribute__((visibility("default"))) unsigned eglSwapBuffers(void* dpy, void* surface) {
  count();
  EglSwapFn f = next(eglSwap, "eglSwapBuffers");
  return f ? f(dpy, surface) : 0;
}

__attribute__((visibility("default"))) void* glXGetProcAddress(const char* name) {
  ProcFn f = next(glxProc, "glXGetProcAddress");
  return wrapLookup(name, f ? f(name) : nullptr);
}

__attribute__((visibility("default"))) void* glXGetProcAddressARB(const char* name) {
  ProcFn f = next(glxProcArb, "glXGetProcAddressARB");
  return wrapLookup(name, f ? f(name) : nullptr);
}

__attribute__((visibility("default"))) void* eglGetProcAddress(const char* name) {
  ProcFn f = next(eglProc, "eglGetProcAddress");
  return wrapLookup(name, f ? f(name) : nullptr);
}

__attribute__((visibility("default"))) void* dlsym(void* handle, const char* name) {
  DlsymFn real = realDlsym();
  return real ? wrapLookup(name, real(handle, name)) : nullptr;
}

}  // extern "C"

namespace {

// What a look-up of name that found `found` returns: the swaps and the look-up functions come back as
// the wrappers above, remembering what was found as the function they call.
void* wrapLookup(const char* name, void* found) {
  if (!found) return found;
  const auto swap = [&](auto& slot, auto* wrapper) -> void* {
    using Fn = typename std::remove_reference_t<decltype(slot)>::value_type;
    if (found != reinterpret_cast<void*>(wrapper)) slot.store(reinterpret_cast<Fn>(found));
    return reinterpret_cast<void*>(wrapper);
  };
  if (std::strcmp(name, "glXSwapBuffers") == 0) return swap(glxSwap, &glXSwapBuffers);
  if (std::strcmp(name, "eglSwapBuffers") == 0) return swap(eglSwap, &eglSwapBuffers);
  if (std::strcmp(name, "glXGetProcAddress") == 0) return swap(glxProc, &glXGetProcAddress);
  if (std::strcmp(name, "glXGetProcAddressARB") == 0) return swap(glxProcArb, &glXGetProcAddressARB);
  if (std::strcmp(name, "eglGetProcAddress") == 0) return swap(eglProc, &eglGetProcAddress);
  return found;
}

}  // namespace
