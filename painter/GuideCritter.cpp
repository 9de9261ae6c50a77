/*
 * Builds a stand-alone specimen of one species and animates it as a function of time. The
 * constructor fixes the size, seed and frame, and pose then sets the angle and position, so pose
 * has to run before an anchored specimen's mouth point can be used. Anchored species keep their
 * base at the origin and are located by their mouth, while the others drift gently about it. For
 * bacteria a set of six companions is posed along with the main one.
 */
#include "painter/GuideCritter.h"

#include <cmath>

#include "model/BodyShape.h"
#include "model/Fatal.h"
#include "sim/VelmSim.h"

namespace velm {

GuideCritter::GuideCritter(VelmSim& sim, std::string_view type, const std::vector<double>& frame) {
  const Spec* S = sim.find(type);
  if (!S) fatal("guide critter: species not in the catalogue");
  e = *sim.mk(type);
  e.seed = 1.3;
  e.ph = 0;
  e.a = -0.25;
  e.z = 0;
  e.bt = 1;
  e.gl = 1;
  e.v = 0;
  e.r = S->r;
  if (S->anch) {
    e.ax = 0;
    e.ay = 0;
    e.a0 = -0.25;
    e.c = 1;
    e.e = 1;
    e.trc = 1;
  }
  // The check must come before the indexing, because a frame of any other length than four would
  // be read out of bounds.
  if (fits(frame, S->r))
    fr = {frame[0], frame[1], frame[2], frame[3]};
  else
    fr = {0, 0, 4 * S->r, 3 * S->r};
  if (type == "bacteria") {
    bac.emplace(6);
    // The whole parts run from 0 to 5, one seed for each of the six bacterial forms.
    const double seeds[6] = {0.5, 1.0, 2.8, 3.5, 4.85, 5.3};
    for (int i = 0; i < 6; ++i) {
      Obj& b = (*bac)[static_cast<std::size_t>(i)];
      b.type = "bacteria";
      b.d = e.d;
      b.r = 2.5;
      b.bt = 1;
      b.seed = seeds[i];
    }
  }
}

bool GuideCritter::fits(const std::vector<double>& f, double r) {
  if (f.size() != 4 || !std::isfinite(r) || !(r > 0)) return false;
  const double dw = 4 * r, dh = 3 * r;
  const auto within = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  // For r = 10 the width may be 2.5 to 640 and the height 1.875 to 480, with the centre within 640
  // and 480 of the origin.
  return within(f[2], dw / kFrameSpan, dw * kFrameSpan) && within(f[3], dh / kFrameSpan, dh * kFrameSpan) &&
         within(f[0], -dw * kFrameSpan, dw * kFrameSpan) && within(f[1], -dh * kFrameSpan, dh * kFrameSpan);
}

void GuideCritter::pose(double t, double foc) {
  e.ph = t;
  e.t = t;
  e.z = foc;
  const Spec& S = e.spec();
  if (S.anch) {
    // Set after ph and t, and before the mouth is worked out, since the hydra and rigid cases
    // below read the swayed angle.
    e.a = e.a0 + anchSway(e, t);
    const double L = (S.len * e.c + S.mo) * e.r;
    const double ca = std::cos(e.a0), sa = std::sin(e.a0);
    if (e.type == "hydra") {
      // The mouth comes back relative to the resting axis, so only the sway is passed in and a0 is
      // applied by the rotation afterwards.
      const Pt h = hydraMouth(e.r, L, e.a - e.a0, 0, 0);
      e.mx = e.ax + h.x * ca - h.y * sa;
      e.my = e.ay + h.x * sa + h.y * ca;
    } else if (S.flex > 0) {
      const double fy = flexY(e, L, L);
      // A flexing stalk keeps its length L along the resting axis and bends sideways by fy, so a0
      // is used here and not the swayed angle.
      e.mx = e.ax + L * ca - fy * sa;
      e.my = e.ay + L * sa + fy * ca;
    } else {
      e.mx = e.ax + L * std::cos(e.a);
      e.my = e.ay + L * std::sin(e.a);
    }
    e.x = e.mx;
    e.y = e.my;
  } else {
    // The unequal rates keep turn, tilt and drift from repeating in step. The drift stays within
    // 0.15 and 0.12 of the radius, so the body hardly leaves the frame's centre.
    e.a = 0.12 * std::sin(0.31 * t + 1) - 0.25;
    e.tr = 0.5 * std::sin(0.23 * t);
    e.x = 0.15 * e.r * std::sin(0.27 * t);
    e.y = 0.12 * e.r * std::sin(0.37 * t + 2);
  }
  if (bac) {
    for (std::size_t i = 0; i < bac->size(); ++i) {
      Obj& b = (*bac)[i];
      const double k = static_cast<double>(i);
      // One unit of phase between neighbours keeps the companions from beating in unison.
      b.ph = t + k;
      b.a = 0.25 * std::sin(2 * k + 0.4 * t) - 0.2;
    }
  }
}

}  // namespace velm
