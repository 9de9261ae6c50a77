// Mesa's GL thread, for a software rasteriser. On llvmpipe a GL call does the driver's work at once on the
// calling thread (vertex processing, triangle set-up, binning into tiles) and blocks whenever the
// rasteriser is two passes behind, so the frame loop spends most of a frame inside GL calls and the
// painting of the next frame waits for them. With the GL thread (the driver option mesa_glthread) the
// calls are queued and carried out on a thread of the driver's, as a GPU's command buffer is, and the loop
// paints the next frame while the last one is still being drawn (the window presents a frame once the
// next one is painted). A GPU driver queues its commands anyway, so the option is set only when the driver
// will draw in software: LIBGL_ALWAYS_SOFTWARE asks for it, GALLIUM_DRIVER names llvmpipe or softpipe, or
// the machine has no GPU render node that can be opened (Mesa then falls back to its software rasteriser).
// The driver reads it once, when it makes its screen, so it is set before the window exists, and the
// user's own value is kept.
#pragma once

#include <string>

namespace velm {

class DriverThread {
 public:
  // What the choice is made from: the two variables (nullptr when unset) and whether a GPU render node
  // (/dev/dri/renderD*) can be opened for reading and writing.
  struct Machine {
    const char* alwaysSoftware = nullptr;
    const char* galliumDriver = nullptr;
    bool renderNode = false;
  };
  // Whether Mesa will draw on this machine in software.
  static bool software(const Machine& m);
  static Machine thisMachine();

  // Sets mesa_glthread=true when the driver will draw in software and the user has not set it (an empty
  // value counts as unset), and says which it was. Then MESA_DEBUG=silent too, unless the user has set
  // that: the driver would otherwise print a line on stderr about its overridden option.
  static DriverThread apply(const Machine& m);

  bool on = false;    // the GL thread was asked for, by the rule or by the user's value
  bool user = false;  // the user's own mesa_glthread was kept
  std::string value;  // the variable's text; empty: left unset

  // For the performance log: "GL thread on (set)", "GL thread off (user)", or "GL thread the driver's own".
  std::string note() const;
};

}  // namespace velm
