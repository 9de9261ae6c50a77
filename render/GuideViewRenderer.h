// The field guide's live view: one posed organism (a GuideCritter) painted sharp every frame with its own
// painter and drawn with 4x multisampling on the guide's dark background into an image of its own, which
// the overlay shows. Erase runs, which cut holes into a pond layer, paint the background colour here,
// since the picture has one layer only. Reads only the focal depth of the shared world.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/ModeRun.h"
#include "canvas/VelmVertex.h"
#include "painter/GuideCritter.h"
#include "painter/Painter.h"
#include "platform/GpuBuffer.h"
#include "platform/GpuEncoder.h"
#include "platform/GpuPipeline.h"
#include "platform/GpuTexture.h"
#include "platform/ShaderLibrary.h"

namespace velm {

class VelmSim;

class GuideViewRenderer {
  // Only the factories can name the key, so only they construct.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit GuideViewRenderer(Key) {}
  // The background of the view and the colour erase runs paint.
  static constexpr std::array<float, 3> kBack = {0.07f, 0.11f, 0.14f};

  // nullptr (with the reason) when "velm_vertex" or "velm_fragment" is missing or a programme fails.
  // `clock` gives monotonic seconds (empty: the steady clock).
  static std::unique_ptr<GuideViewRenderer> make(const ShaderLibrary& lib, VelmSim& sim, std::string& error,
                                                 std::function<double()> clock = {});

  // Stores the critter (none: the plain background) and restarts its animation at time 0.
  void setCritter(std::optional<GuideCritter> c);
  // The critter for changing in place; restarts the animation like setCritter. nullptr without one.
  GuideCritter* editCritter();
  const GuideCritter* critter() const { return critter_ ? &*critter_ : nullptr; }

  // One frame for a drawable of w x h pixels showing bounds of bw x bh points; the picture is image().
  // False (nothing drawn) when a size is not above 0 or the targets cannot be made.
  bool draw(int w, int h, double bw, double bh);
  const GpuTexture* image() const { return image_.get(); }
  const Painter& painter() const { return painter_; }

  // The focal layer's runs made whole: a plain run in front when the first does not start at vertex 0,
  // each range cut to the vertex count, empty ranges dropped, and the vertices of erase runs recoloured
  // to the background with their own alpha. `out` and `outRuns` are cleared first.
  static void normalise(const std::vector<VelmVertex>& verts, const std::vector<ModeRun>& runs,
                        std::vector<VelmVertex>& out, std::vector<ModeRun>& outRuns);

 private:
  double now() const;

  std::optional<GuideCritter> critter_;
  std::function<double()> clock_;
  std::unique_ptr<GpuEncoder> enc_;
  GpuPipeline pipe_, erasePipe_;
  Painter painter_;
  VelmSim* sim_ = nullptr;
  std::unique_ptr<GpuTexture> msaa_, image_;
  std::unique_ptr<GpuBuffer> buffer_;
  std::vector<VelmVertex> verts_;
  std::vector<ModeRun> runs_;
  double t0_ = 0;
};

}  // namespace velm
