// Tessellation cost of the canvas on the shapes the drawings make, and a busy frame of recorded paths
// tessellated by the canvas side by side with the same frame filled and stroked by Cairo into a
// 1280 x 720 ARGB32 image (the CPU alternative to a Canvas-2D style API).
//
// Geometry is in pixels: the canvas runs with one device pixel per unit on the sharp layer, so both sides
// work at the same resolution.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "canvas/Canvas.h"
#include "model/Numeric.h"
#include "model/Random.h"
#include "platform/CairoImage.h"
#include "platform/VectorPath.h"

namespace velm {
namespace {

constexpr int kLayers = 4;  // the painters' depth layers
constexpr int kSharp = 2;   // the sharp focal layer, drawn at full density
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// ---- Shapes as the drawings make them.

void ellipseShape(VectorPath& p, double x, double y, double rx, double ry, double rot) {
  p.ellipse(x, y, rx, ry, rot, 0, TAU);
  p.closePath();
}

// A soft, lumpy outline of n points around (x, y): star-shaped, like cells and amoeba bodies.
void blobShape(VectorPath& p, double x, double y, double r, int n, double seed) {
  for (int i = 0; i < n; ++i) {
    const double a = TAU * i / n;
    const double k = 1 + 0.18 * std::sin(3 * a + seed) + 0.08 * std::sin(7 * a + 2 * seed);
    if (i == 0) {
      p.moveTo(x + r * k * std::cos(a), y + r * k * std::sin(a));
    } else {
      p.lineTo(x + r * k * std::cos(a), y + r * k * std::sin(a));
    }
  }
  p.closePath();
}

// A crescent: an outer arc and an inner arc back, not star-shaped around its mean.
void crescentShape(VectorPath& p, double x, double y, double r, double rot) {
  p.ellipse(x, y, r, r, rot, -2.2, 2.2);
  p.ellipse(x + 0.3 * r * std::cos(rot), y + 0.3 * r * std::sin(rot), 0.6 * r, 0.7 * r, rot, 1.9, -1.9);
  p.closePath();
}

// A limb or cilium: a bent polyline of a few points, with one quadratic end.
void limbShape(VectorPath& p, double x, double y, double len, double a, int n) {
  p.moveTo(x, y);
  for (int i = 1; i < n; ++i) {
    a += 0.35 * std::sin(1.7 * i + a);
    x += len / n * std::cos(a);
    y += len / n * std::sin(a);
    p.lineTo(x, y);
  }
  p.quadraticCurveTo(x + 0.2 * len * std::cos(a + 0.5), y + 0.2 * len * std::sin(a + 0.5),
                     x + 0.3 * len * std::cos(a), y + 0.3 * len * std::sin(a));
}

void replay(const VectorPath& path, Canvas& c) {
  c.beginPath();
  for (const PathOp& op : path.ops()) {
    const auto& v = op.v;
    switch (op.k) {
      case PathOp::Kind::move:
        c.moveTo(v[0], v[1]);
        break;
      case PathOp::Kind::line:
        c.lineTo(v[0], v[1]);
        break;
      case PathOp::Kind::quad:
        c.quadraticCurveTo(v[0], v[1], v[2], v[3]);
        break;
      case PathOp::Kind::cubic:
        c.bezierCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      case PathOp::Kind::ellipse:
        c.ellipse(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        break;
      case PathOp::Kind::close:
        c.closePath();
        break;
    }
  }
}

Canvas sharpCanvas() {
  Canvas c(kLayers);
  c.layer = kSharp;
  c.pixelsPerUnit = 1;
  c.penR = 20;
  return c;
}

// ---- Throughput per shape: replay and tessellate, vertices per second.

template <class Make>
void runShape(benchmark::State& state, bool stroke, double width, Make make) {
  VectorPath p;
  make(p);
  Canvas c = sharpCanvas();
  c.fillStyle = {0.3f, 0.7f, 0.4f, 0.5f};
  c.strokeStyle = {0.1f, 0.2f, 0.1f, 0.6f};
  c.lineWidth = width;
  std::int64_t vertices = 0;
  for (auto _ : state) {
    c.resetFrame();
    c.layer = kSharp;
    replay(p, c);
    if (stroke) {
      c.stroke();
    } else {
      c.fill();
    }
    vertices += c.vertexTotal();
    benchmark::DoNotOptimize(c.layers()[kSharp].data());
  }
  state.SetItemsProcessed(vertices);
  state.counters["vertices"] = static_cast<double>(c.vertexTotal());
}

void BM_FillEllipse(benchmark::State& s) {
  runShape(s, false, 1, [](VectorPath& p) { ellipseShape(p, 300, 200, 40, 22, 0.4); });
}
void BM_FillBlob16(benchmark::State& s) {
  runShape(s, false, 1, [](VectorPath& p) { blobShape(p, 300, 200, 30, 16, 1.3); });
}
void BM_FillBlob64(benchmark::State& s) {
  runShape(s, false, 1, [](VectorPath& p) { blobShape(p, 300, 200, 60, 64, 2.1); });
}
void BM_FillCrescent(benchmark::State& s) {
  runShape(s, false, 1, [](VectorPath& p) { crescentShape(p, 300, 200, 40, 0.7); });
}
void BM_StrokeLimb(benchmark::State& s) {
  runShape(s, true, 2.5, [](VectorPath& p) { limbShape(p, 300, 200, 60, 0.3, 6); });
}
void BM_StrokeBlob64(benchmark::State& s) {
  runShape(s, true, 1.5, [](VectorPath& p) { blobShape(p, 300, 200, 60, 64, 2.1); });
}
BENCHMARK(BM_FillEllipse);
BENCHMARK(BM_FillBlob16);
BENCHMARK(BM_FillBlob64);
BENCHMARK(BM_FillCrescent);
BENCHMARK(BM_StrokeLimb);
BENCHMARK(BM_StrokeBlob64);

// ---- A busy frame: a few thousand fills and strokes, recorded once.

struct Item {
  VectorPath path;
  Rgba colour;
  bool stroke = false;
  double width = 1;
};

const std::vector<Item>& busyFrame() {
  static const std::vector<Item> items = [] {
    std::vector<Item> out;
    rngSeed = 2024;
    for (int i = 0; i < 3000; ++i) {
      Item it;
      const double x = rnd(0, kWidth), y = rnd(0, kHeight);
      const double kind = R();
      it.colour = {static_cast<float>(R()), static_cast<float>(R()), static_cast<float>(R()),
                   static_cast<float>(rnd(0.1, 0.8))};
      if (kind < 0.3) {  // bodies, organelles, eyes
        ellipseShape(it.path, x, y, rnd(3, 60), rnd(3, 40), rnd(0, TAU));
      } else if (kind < 0.4) {  // their outlines
        ellipseShape(it.path, x, y, rnd(5, 60), rnd(5, 40), rnd(0, TAU));
        it.stroke = true;
        it.width = rnd(0.8, 3);
      } else if (kind < 0.55) {
        blobShape(it.path, x, y, rnd(8, 50), 16 + static_cast<int>(R() * 49), rnd(0, 10));
      } else if (kind < 0.6) {
        blobShape(it.path, x, y, rnd(8, 50), 16 + static_cast<int>(R() * 49), rnd(0, 10));
        it.stroke = true;
        it.width = rnd(0.8, 2.5);
      } else if (kind < 0.68) {
        crescentShape(it.path, x, y, rnd(8, 40), rnd(0, TAU));
      } else {  // limbs, cilia, bristles
        limbShape(it.path, x, y, rnd(10, 80), rnd(0, TAU), 3 + static_cast<int>(R() * 6));
        it.stroke = true;
        it.width = rnd(0.6, 4);
      }
      out.push_back(std::move(it));
    }
    rngSeed = 0;
    return out;
  }();
  return items;
}

void paintCanvas(Canvas& c, const std::vector<Item>& items) {
  c.resetFrame();
  c.layer = kSharp;
  for (const Item& it : items) {
    replay(it.path, c);
    if (it.stroke) {
      c.strokeStyle = it.colour;
      c.lineWidth = it.width;
      c.stroke();
    } else {
      c.fillStyle = it.colour;
      c.fill();
    }
  }
}

void paintCairo(CairoImage& img, const std::vector<Item>& items) {
  img.clear();
  for (const Item& it : items) {
    if (it.stroke) {
      img.stroke(it.path, {it.colour.r, it.colour.g, it.colour.b, it.colour.a}, it.width);
    } else {
      img.fill(it.path, {it.colour.r, it.colour.g, it.colour.b, it.colour.a});
    }
  }
  benchmark::DoNotOptimize(img.pixels());
}

void BM_FrameCanvas(benchmark::State& state) {
  const auto& items = busyFrame();
  Canvas c = sharpCanvas();
  std::int64_t vertices = 0;
  for (auto _ : state) {
    paintCanvas(c, items);
    vertices += c.vertexTotal();
    benchmark::DoNotOptimize(c.layers()[kSharp].data());
  }
  state.SetItemsProcessed(vertices);
  state.counters["vertices"] = static_cast<double>(c.vertexTotal());
}

void BM_FrameCairo(benchmark::State& state) {
  const auto& items = busyFrame();
  CairoImage img(kWidth, kHeight);
  for (auto _ : state) paintCairo(img, items);
}

// Both in every iteration, one after the other, so that the ratio comes from the same moments.
void BM_FrameCanvasOverCairo(benchmark::State& state) {
  const auto& items = busyFrame();
  Canvas c = sharpCanvas();
  CairoImage img(kWidth, kHeight);
  double tCanvas = 0, tCairo = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    paintCanvas(c, items);
    benchmark::DoNotOptimize(c.layers()[kSharp].data());
    const auto t1 = Clock::now();
    paintCairo(img, items);
    const auto t2 = Clock::now();
    tCanvas += std::chrono::duration<double>(t1 - t0).count();
    tCairo += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["canvas_ms"] = 1e3 * tCanvas / static_cast<double>(state.iterations());
  state.counters["cairo_ms"] = 1e3 * tCairo / static_cast<double>(state.iterations());
  state.counters["canvas_over_cairo"] = tCanvas / tCairo;
}

BENCHMARK(BM_FrameCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCanvasOverCairo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velm
