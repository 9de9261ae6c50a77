// Path building and curve flattening.
#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "model/DepthLayers.h"
#include "model/Fatal.h"
#include "model/Numeric.h"

namespace velm {

namespace {
double dist(Vec2 p, Vec2 q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void Canvas::beginPath() {
  pW_.clear();
  pL_.clear();
  subs_.clear();
  curStart_ = 0;
}

void Canvas::recordOpen(bool closed) {
  const int count = static_cast<int>(pL_.size());
  if (curStart_ < count) {
    subs_.push_back({curStart_, count, closed});
    curStart_ = count;
  }
}

Vec2 Canvas::bendInPlace(Vec2 p) const {
  const BendFn& f = bend_;
  if (!bendN) return {p.x, p.y + f(p.x)};
  const double th = std::atan(f(p.x + 0.5) - f(p.x - 0.5));
  return {p.x - p.y * std::sin(th), f(p.x) + p.y * std::cos(th)};
}

Vec2 Canvas::bendPoint(Vec2 p) const {
  if (!bend_) return p;
  if (m_ == bendBase_) return bendInPlace(p);
  // Drawn in a sub-frame of the bent body: bend in the body's frame and come back.
  const Vec2 q = bendInPlace(bendBase_.applyInverse(m_.apply(p)));
  return m_.applyInverse(bendBase_.apply(q));
}

void Canvas::insert(Vec2 p) {
  if (curStart_ < static_cast<int>(pL_.size())) {
    const Vec2 last = pL_.back();
    if (std::fabs(p.x - last.x) < 1e-9 && std::fabs(p.y - last.y) < 1e-9) return;
  }
  if (pL_.size() >= kMaxPathPoints) fatal("path has more points than a canvas holds");
  pL_.push_back(p);
  pW_.push_back(m_.apply(p));
}

void Canvas::moveTo(double x, double y) {
  recordOpen(false);
  insert(bendPoint({x, y}));
}

void Canvas::lineTo(double x, double y) {
  insert(bendPoint({x, y}));
}

void Canvas::closePath() {
  recordOpen(true);
}

double Canvas::blurFactor() const {
  if (layer < 0 || layer >= static_cast<int>(LBLUR.size())) fatal("canvas layer out of range");
  const double blur = LBLUR[static_cast<std::size_t>(layer)];
  if (blur == 0) return 1;
  return blur < 2 ? 0.7 : 0.45;
}

int Canvas::curveSteps(double len, double bow) const {
  const double f = blurFactor();
  const double k = std::sqrt(std::fabs(m_.det())) * pixelsPerUnit * tessScale * f;
  // At most one step per 6 device pixels of control polygon (fewer on blurred layers), and never more
  // than 24; within that, only as many as keep the chords within kFlatTol device pixels of the curve.
  // `bow` bounds the chord error of a single step in local units (an error that falls with the square
  // of the step count), so a straight or tiny curve is one chord.
  const double v = len * k / 6;
  int most = 3;
  if (v >= 24) {
    most = 24;
  } else if (v >= 4) {
    most = static_cast<int>(v);
  }
  const double need = std::ceil(std::sqrt(bow * k / kFlatTol));
  // Compared before the conversion, so NaN and huge values never reach the integer.
  if (!(need < most)) return most;
  return need < 1 ? 1 : static_cast<int>(need);
}

double Canvas::bendSlope(double x) const {
  if (!bend_) return 0;
  const BendFn& f = bend_;
  double X = x;
  if (!(m_ == bendBase_)) X = bendBase_.applyInverse(m_.apply({x, 0})).x;
  return std::atan(f(X + 0.5) - f(X - 0.5));
}

void Canvas::quadraticCurveTo(double cx, double cy, double x, double y) {
  const Vec2 C = bendPoint({cx, cy});
  const Vec2 P = bendPoint({x, y});
  if (curStart_ == static_cast<int>(pL_.size())) {
    insert(P);
    return;
  }
  const Vec2 P0 = pL_.back();
  // One chord of a quadratic strays |P0 - 2C + P| / 4 from it.
  const double bow = std::hypot(P0.x - 2 * C.x + P.x, P0.y - 2 * C.y + P.y) / 4;
  const int n = curveSteps(dist(P0, C) + dist(C, P), bow);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double u = 1 - t;
    insert({u * u * P0.x + 2 * u * t * C.x + t * t * P.x, u * u * P0.y + 2 * u * t * C.y + t * t * P.y});
  }
}

void Canvas::bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  const Vec2 C1 = bendPoint({c1x, c1y});
  const Vec2 C2 = bendPoint({c2x, c2y});
  const Vec2 P = bendPoint({x, y});
  if (curStart_ == static_cast<int>(pL_.size())) {
    insert(P);
    return;
  }
  const Vec2 P0 = pL_.back();
  // One chord of a cubic strays at most 3/4 of its largest second difference from it.
  const double bow = 0.75 * std::max(std::hypot(P0.x - 2 * C1.x + C2.x, P0.y - 2 * C1.y + C2.y),
                                     std::hypot(C1.x - 2 * C2.x + P.x, C1.y - 2 * C2.y + P.y));
  const int n = curveSteps(dist(P0, C1) + dist(C1, C2) + dist(C2, P), bow);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double u = 1 - t;
    const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    insert({k0 * P0.x + k1 * C1.x + k2 * C2.x + k3 * P.x, k0 * P0.y + k1 * C1.y + k2 * C2.y + k3 * P.y});
  }
}

void Canvas::arc(double x, double y, double r, double start, double end) {
  ellipse(x, y, r, r, 0, start, end);
}

void Canvas::ellipse(double x, double y, double rx, double ry, double rotation, double start, double end) {
  const double sigma = bendSlope(x);
  const Vec2 c = bendPoint({x, y});

  double s = std::sqrt(std::fabs(m_.det())) * std::max(rx, ry) * pixelsPerUnit * tessScale;
  const double blur = blurFactor();
  if (blur != 1) s *= blur;

  // Steps per turn: a triangle below 0.75 pixels of radius (where its corners do not show), five below
  // 1.5, six below 3; above that about one step per two pixels of radius, at most 40. A NaN size gets
  // the fewest.
  int E = 3;
  if (s >= 3) {
    E = static_cast<int>(std::min(40.0, std::floor(0.45 * s) + 6));
  } else if (s >= 1.5) {
    E = 6;
  } else if (s >= 0.75) {
    E = 5;
  }

  // Segments over the sweep, E per whole turn (rounded up), at least 1 and at most kMaxArcSegments; a
  // sweep that is not finite gets the fewest.
  const double sweep = std::fabs(end - start);
  int N = 1;
  if (std::isfinite(sweep)) {
    const double Nd = std::ceil((sweep * E) / TAU - 1e-9);
    N = Nd >= kMaxArcSegments ? kMaxArcSegments : std::max(1, static_cast<int>(Nd));
  }

  // A whole turn of three steps is widened until it covers the area of the ellipse, so that a dot keeps
  // its brightness.
  if (E == 3 && sweep >= TAU - 1e-9) {
    const double k = 1.5551203015562433;  // sqrt(pi / area of the inscribed triangle)
    rx *= k;
    ry *= k;
  }

  const double phi = rotation + sigma;
  const double cp = std::cos(phi), sp = std::sin(phi);
  const double delta = (end - start) / N;
  const double cd = std::cos(delta), sd = std::sin(delta);
  double ct = std::cos(start), st = std::sin(start);
  for (int i = 0; i <= N; ++i) {
    const double ux = rx * ct, vy = ry * st;
    insert({c.x + ux * cp - vy * sp, c.y + ux * sp + vy * cp});
    const double nc = ct * cd - st * sd;
    st = st * cd + ct * sd;
    ct = nc;
  }
}

void Canvas::rect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  closePath();
}

}  // namespace velm
