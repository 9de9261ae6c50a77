// A path recorded as a list of drawing commands in the HTML canvas vocabulary, so that the same shapes can
// be replayed into any back end (the vector canvas, a CPU rasteriser). Plain data: no system library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velm {

// One recorded command; v holds its arguments in the order of the canvas call.
struct PathOp {
  enum class Kind : std::uint8_t { move, line, quad, cubic, ellipse, close };
  Kind k = Kind::move;
  std::array<double, 7> v{};
};

class VectorPath {
 public:
  void clear() { ops_.clear(); }
  void moveTo(double x, double y) { ops_.push_back({PathOp::Kind::move, {x, y}}); }
  void lineTo(double x, double y) { ops_.push_back({PathOp::Kind::line, {x, y}}); }
  void quadraticCurveTo(double cx, double cy, double x, double y) {
    ops_.push_back({PathOp::Kind::quad, {cx, cy, x, y}});
  }
  void bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    ops_.push_back({PathOp::Kind::cubic, {c1x, c1y, c2x, c2y, x, y}});
  }
  // Elliptical arc from angle start to angle end (the sweep follows the sign of end - start).
  void ellipse(double x, double y, double rx, double ry, double rotation, double start, double end) {
    ops_.push_back({PathOp::Kind::ellipse, {x, y, rx, ry, rotation, start, end}});
  }
  void closePath() { ops_.push_back({PathOp::Kind::close, {}}); }

  const std::vector<PathOp>& ops() const { return ops_; }

 private:
  std::vector<PathOp> ops_;
};

}  // namespace velm
