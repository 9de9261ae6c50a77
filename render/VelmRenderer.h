// The driver of every frame: picks frame rate and render scale from the power situation every 5 s,
// notices size changes, steps the simulation in sub-steps of at most 0.04 s (0.05 s per frame at most,
// nothing on the first frame), has the painter fill the four depth layers, uploads them into one of three
// vertex buffers and runs the GPU passes. Owns the one world and the painter; forwards the user's
// commands to the world.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/VelmVertex.h"
#include "painter/ParallelPainter.h"
#include "platform/GpuTexture.h"
#include "platform/PowerState.h"
#include "platform/ShaderLibrary.h"
#include "render/FishRenderer.h"
#include "render/GlassPane.h"
#include "render/PerfLog.h"
#include "render/PondPasses.h"
#include "render/RenderSettings.h"
#include "sim/VelmSim.h"

namespace velm {

// The frame painter the renderer drives.
using PondPainter = ParallelPainter;

class VelmRenderer {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit VelmRenderer(Key) {}
  struct Hooks {
    PowerSource power;                           // empty: mains, cool, no low-power mode
    std::function<void(VelmSim&, double)> step;  // the per-frame step of the world; empty: none
    std::function<double()> clock;               // monotonic seconds; empty: the steady clock
    bool reduceMotion = false;
    bool reduceTransparency = false;
    std::string rasterNote;  // the rasteriser's threads, for the performance log; empty: not said
    // Benchmarks: a stand-in for heavier drawings, every layer's triangles uploaded and drawn this many
    // times over (at least once).
    int overdraw = 1;
    // Called once the frame is painted, before its first GPU command; empty: nothing. The window presents
    // the frame before this one there, so that where GL calls are carried out on a driver's thread
    // (software rasterisers) the painting overlaps the drawing of that frame instead of waiting for it.
    std::function<void()> painted;
  };
  // The view as a frame sees it: bounds in points, backing scale, drawable in pixels.
  struct View {
    double pointsW = 0, pointsH = 0;
    double backing = 1;
    int pixelW = 0, pixelH = 0;
    std::string screen = "?";
  };

  // nullptr (with the reason) when the pipelines cannot be built.
  static std::unique_ptr<VelmRenderer> make(const ShaderLibrary& lib, const RenderSettings& settings,
                                            Hooks hooks, std::string& error);

  // One frame into `screen` (pixel size of the drawable). False when the frame was skipped.
  bool drawFrame(const View& view, const GpuTexture& screen);

  void apply(const RenderSettings& s);
  void reshuffle();
  void sendFish();
  void sendTadpole();

  std::vector<GlassPane> glass;  // the overlay's frosted panes

  VelmSim& sim() { return *sim_; }
  PondPainter& painter() { return painter_; }
  PondPasses& passes() { return *passes_; }
  // The sunfish and tadpoles; nullptr when they could not be built.
  FishRenderer* fishRenderer() { return fish_.get(); }
  const RenderSettings& settings() const { return settings_; }
  int curFPS() const { return curFPS_; }
  double curScale() const { return curScale_; }
  const std::string& powerNote() const { return powerNote_; }
  // The last frame drawn: its size in pixels, pixels per world unit, zoom and the world time stepped.
  int frameW() const { return lastW_; }
  int frameH() const { return lastH_; }
  double ppu() const { return lastPpu_; }
  double zoom() const { return RenderSettings::fitZoom(settings_.size, pointsW_, pointsH_); }
  // Per-part times of the last frame in seconds (step, paint, upload + encode until submitted).
  double lastStep() const { return tStep_; }
  double lastPaint() const { return tPaint_; }
  double lastEncode() const { return tEncode_; }
  std::int64_t lastVertices() const { return lastTotal_; }

 private:
  double now() const;
  void powerCheck(double t);

  Hooks hooks_;
  double curScale_ = 1;
  int curFPS_ = 30;
  std::string powerNote_ = "mains";
  std::optional<double> powerT_;
  std::unique_ptr<PondPasses> passes_;
  std::unique_ptr<FishRenderer> fish_;
  std::unique_ptr<VelmSim> sim_;
  PondPainter painter_;
  RenderSettings settings_;
  std::optional<double> lastFrameTime_;
  bool perfOn_ = false;
  PerfLog perf_;
  double pointsW_ = 0, pointsH_ = 0;
  std::vector<VelmVertex> staging_;
  std::array<std::vector<ModeRun>, NL> repeatedRuns_;  // the runs of an overdrawn layer
  int lastW_ = 0, lastH_ = 0;
  int maxSide_ = 8192;      // the GPU's longest image side
  bool clampSaid_ = false;  // the line about a drawable too large for the images was logged
  double lastPpu_ = 0;
  double tStep_ = 0, tPaint_ = 0, tEncode_ = 0;
  std::int64_t lastTotal_ = 0;
};

}  // namespace velm
