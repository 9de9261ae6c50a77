// Body bending: the warp a bending species is drawn with, rebuilt for every organism and layer.
#include <algorithm>
#include <cmath>

#include "model/BodyShape.h"
#include "painter/Painter.h"

namespace velm {

namespace {

// Sums two sines of different speed, offset by the seed so that organisms do not swing in step.
// The result stays within 0.65 * hs, and a NaN hs gives 0.
double headSwing(const Obj& e, const Spec& S) {
  if (!(S.hs > 0)) return 0;
  return S.hs * (0.4 * std::sin(0.31 * e.ph + e.seed) + 0.25 * std::sin(2.3 * e.seed + 0.83 * e.ph));
}

}  // namespace

// Chooses one of three warps: a wriggle for a worm in the dig state, the recorded path for a trail
// species, and a travelling wave for the rest. The order matters, since a worm in the dig state
// must not reach the trail branch.
BendFn Painter::bendFn(const Obj& e, double s) {
  const Spec& S = e.spec();
  if (!(s > 0) || !std::isfinite(s)) s = 1;  // a collapsed frame bends as an unscaled one
  double strF = orz(e.str, 1);
  if (!(strF > 0) || !std::isfinite(strF)) strF = 1;

  if (e.st == LifeState::dig && isWorm(e)) {
    const double Lw = e.r * S.bl * strF;
    const double A =
        nz(e.fade, 1) * (1 - 0.7 * clamp(e.ins, 0.0, 1.0)) * (0.7 + 0.3 * std::sin(1.3 * e.t + e.seed));
    const Wriggle w = wrg(e.type);
    return BendFn::wriggle(Lw, A, w.amp, w.speed * e.t + e.seed, 0.3 * std::sin(2 * e.seed + 1.7 * e.t));
  }

  if (S.trail) {
    const double Lb = e.r * S.bl * strF;
    if (!(Lb > 0) || !std::isfinite(Lb)) return {};
    const double ca = std::cos(e.a), sa = std::sin(e.a);
    double px = e.x + s * Lb * ca, py = e.y + s * Lb * sa;
    arc_.clear();
    lat_.clear();
    arc_.push_back(0);
    lat_.push_back(0);
    double run = 0;
    // Walks the trail backwards from its last point, starting at the front tip of the body. It
    // stops at 2.3 * Lb, a little beyond the 2 * Lb that the samples cover.
    for (std::size_t k = e.trl.size(); k-- > 0 && run < 2.3 * Lb;) {
      const Pt& P = e.trl[k];
      const double d = std::hypot(P.x - px, P.y - py);
      if (!(d >= 1e-6)) continue;  // also skips a NaN point
      // Dividing by s brings lengths and sideways offsets into the unscaled body frame in which
      // the warp is sampled.
      run += d / s;
      arc_.push_back(run);
      lat_.push_back(((P.y - e.y) * ca - (P.x - e.x) * sa) / s);
      px = P.x;
      py = P.y;
    }
    const double hsw = headSwing(e, S) * Lb;
    constexpr int N = BendFn::kTrailSamples - 1;  // 48 steps
    const double h = 2 * Lb / N;
    std::size_t seg = 0;  // sigma grows with i, so the segment search only moves forward
    for (int i = 0; i <= N; ++i) {
      // u runs from Lb at the head to -Lb at the tail, so sg is the distance behind the head.
      const double u = Lb - i * h, sg = Lb - u;
      double y = 0;
      if (sg > 0 && arc_.size() >= 2) {
        while (seg + 1 < arc_.size() && arc_[seg + 1] < sg) ++seg;
        if (seg + 1 < arc_.size())
          y = lat_[seg] + (sg - arc_[seg]) / (arc_[seg + 1] - arc_[seg]) * (lat_[seg + 1] - lat_[seg]);
        else
          y = lat_.back();
      }
      // The head swing touches only the front 30% of the body and grows with the square of v, so
      // it joins the rest without a kink.
      if (u > 0.4 * Lb) {
        const double v = (u - 0.4 * Lb) / (0.6 * Lb);
        y += hsw * v * v;
      }
      ys_[i] = y;
    }
    // Smooths three times with weights 1-2-1. The head sample is kept as it is, and the tail
    // sample is averaged with its one neighbour.
    for (int pass = 0; pass < 3; ++pass) {
      ys2_[0] = ys_[0];
      for (int k = 1; k < N; ++k) ys2_[k] = (ys_[k - 1] + 2 * ys_[k] + ys_[k + 1]) / 4;
      ys2_[N] = (ys_[N - 1] + ys_[N]) / 2;
      ys_ = ys2_;
    }
    BendFn f;
    f.mode = BendFn::Mode::trail;
    f.p[0] = Lb;
    f.p[1] = h;
    const double w = 0.55 * e.r / std::sqrt(strF);
    const double dl = h / (1.6 * w);
    const double c = S.snake ? 0.7 : 0.36;
    double K = clamp((ys_[1] - ys_[0]) / h, -c, c);
    f.J[0] = ys_[0];
    for (int k = 1; k <= N; ++k) {
      // The slope may change by at most dl per step and never exceeds 1.2 either way, which limits
      // how sharply a wide body can fold. Offsets are then summed from the limited slopes, so J
      // can drift from ys_ at tight turns.
      K = clamp(clamp((ys_[k] - ys_[k - 1]) / h, K - dl, K + dl), -1.2, 1.2);
      f.J[k] = f.J[k - 1] + h * K;
    }
    return f;
  }

  const double L = e.r * S.bl;
  const double c0 = clamp(e.tr, -1.0, 1.0) * S.bend * 0.25 / L;
  const double c1 = S.wav * L * (e.st == LifeState::dig ? 2.5 : 1.0);
  const double k = S.wk > 0 ? S.wk : 1.5;
  const double phase = (S.wf > 0 ? S.wf : 3) * e.ph;
  return BendFn::wave(c0, c1, k, phase, headSwing(e, S) * L, L, S.neck, 0.6 * e.r);
}

}  // namespace velm
