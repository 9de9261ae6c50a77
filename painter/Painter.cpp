/*
 * Draws single organisms. paintOne sends one through the depth split, and for each layer it lands
 * in drawFor picks the anchored set-up, a plain far glow or the free-swimming set-up. Both set-ups
 * save the canvas, move into the body frame, set a bend where the species has one, and call the
 * species routine with one brightness factor. A dividing free swimmer goes through divDraw, which
 * calls that routine several times in shifted or clipped frames. Order matters: a bend belongs to
 * the transform in force when it is set, and a clip lasts until the matching restore.
 */
#include "painter/Painter.h"

#include <algorithm>
#include <cmath>

#include "canvas/Colour.h"
#include "model/BehaviourTables.h"
#include "model/BodyShape.h"
#include "model/FragmentTables.h"
#include "model/SpeciesTable.h"

namespace velm {

namespace {

// Alpha gains by species.
constexpr SpeciesTable<double, 50> LGAIN{std::array<SpeciesTable<double, 50>::Entry, 50>{{
    {"arcella", 0.74},     {"diatom", 0.74},       {"navicula", 0.77},     {"peranema", 0.77},
    {"phacus", 0.78},      {"euglena", 0.79},      {"lepocinclis", 0.8},   {"rotifer", 0.81},
    {"coleps", 0.83},      {"gastrotrich", 0.86},  {"pbursaria", 0.88},    {"scenedesmus", 0.9},
    {"pediastrum", 0.9},   {"vorticella", 0.91},   {"tardigrade", 0.95},   {"blepharisma", 0.96},
    {"zoothamnium", 1.06}, {"micrasterias", 1.06}, {"lacrymaria", 1.06},   {"anabaena", 1.08},
    {"closterium", 1.09},  {"nassula", 1.1},       {"dileptus", 1.1},      {"mite", 1.1},
    {"ostracod", 1.11},    {"nauplius", 1.12},     {"oscillatoria", 1.13}, {"volvox", 1.14},
    {"copepod", 1.15},     {"didinium", 1.16},     {"bdelloid", 1.2},      {"frontonia", 1.2},
    {"spirogyra", 1.24},   {"heliozoa", 1.24},     {"stentor", 1.27},      {"nematode", 1.27},
    {"pelomyxa", 1.28},    {"hatchling", 1.28},    {"hydra", 1.3},         {"daphnia", 1.35},
    {"aeolosoma", 1.39},   {"paradileptus", 1.42}, {"planarian", 1.43},    {"amoeba", 1.44},
    {"stenostomum", 1.47}, {"asplanchna", 1.5},    {"mosquito", 1.53},     {"bursaria", 1.56},
    {"spirostomum", 1.6},  {"chaoborus", 1.6},
}}};

// drawE picks the silhouette by these names; a species added here without a branch of its own
// there gets the flatworm outline.
constexpr SpeciesSet SOLID{std::array<std::string_view, 6>{
    {"mite", "arrenurus", "ostracod", "planarian", "hatchling", "tardigrade"}}};

constexpr SpeciesTable<Painter::Wriggle, 9> WRG{std::array<SpeciesTable<Painter::Wriggle, 9>::Entry, 9>{{
    {"nematode", {0.16, 11}},
    {"mosquito", {0.14, 12}},
    {"aeolosoma", {0.1, 6}},
    {"gastrotrich", {0.06, 6}},
    {"planarian", {0.06, 2.5}},
    {"hatchling", {0.06, 2.5}},
    {"stenostomum", {0.07, 3}},
    {"spirostomum", {0.04, 2}},
    {"dileptus", {0.05, 3}},
}}};

// Share of the dying time that has passed, 0 to 1; a zero or NaN duration counts as over.
double dyingShare(const Obj& o) {
  const double u = o.dieT > 0 ? o.dt0 / o.dieT : 1.0;
  return clamp(u, 0.0, 1.0);
}

// Eases 0 to 1 with zero slope at both ends: 0.25 gives 0.156 and 0.5 gives 0.5. Callers clamp p
// first, since outside 0 to 1 the curve runs away (2 gives -4).
double smooth3(double p) {
  return p * p * (3 - 2 * p);
}

}  // namespace

Painter::Painter() {
  lastCosts.reserve(256);
  envOcc.reserve(32);
  arc_.reserve(64);
  lat_.reserve(64);
}

// Reads cpass at the moment of the call, so the same numbers can give a remapped colour inside a
// species routine and a plain one outside it.
Rgba Painter::rgba(double r, double g, double b, double a) const {
  return rgbaPass(r, g, b, a, cpass);
}

Painter::Wriggle Painter::wrg(std::string_view type) {
  return WRG.findOr(type, Wriggle{});
}
double Painter::lgain(std::int64_t idx) {
  return LGAIN.atOr(idx, 1.0);
}
bool Painter::solid(std::int64_t idx) {
  return SOLID.contains(idx);
}

double Painter::lf(const Obj& o) const {
  const double bt = o.bt < 1 ? o.bt : 1.0;  // a NaN bt counts as 1
  double dying = 1;
  if (o.st == LifeState::dying) {
    // With dieT 4 and dt0 1 the factor is 0.75. A zero dieT gives infinity for a positive dt0 and
    // NaN for a zero one; both end as 0, so the organism is dark.
    const double k = 1 - o.dt0 / o.dieT;
    dying = k != k ? 0.0 : std::max(0.0, k);
  }
  return nz(o.fade, 1) * bt * dying;
}

// Full light at the focus, falling linearly to 0.8 with blur or 0.55 without at a distance of 1,
// and constant beyond. A NaN depth counts as in focus.
double Painter::fade(double z) const {
  return 1 - std::min(std::fabs(depth(z) - foc), 1.0) * (blur ? 0.2 : 0.45);
}

void Painter::pen(double r) {
  // The line scale follows body size between r 2.5 (0.7) and r 20 (1.4); r 10 gives 1.
  ctx.lws = clamp(r / 25 + 0.6, 0.7, 1.4);
  ctx.penR = r;
  ctx.lineWidth = 1;
}

// The callback may run twice in a cross-fade, or not at all where layers are skipped, so drawing
// must not change the organism.
void Painter::paintOne(const Obj& o) {
  paint(o.z, [&] { drawFor(o); });
}

void Painter::drawFor(const Obj& o) {
  const Spec& S = o.spec();
  // Anchored species are tested first and so never become a glow. A free swimmer between layers 0
  // and 1 is a glow in the first and fully drawn in the second.
  if (S.anch) {
    drawA(o);
  } else if (Look::farGlow && ctx.layer == 0 && blur) {
    farGlow(o);
  } else {
    drawE(o);
  }
}

void Painter::drawE(const Obj& o) {
  const Spec& S = o.spec();
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) return;  // a record without a place draws nothing
  pen(o.r);
  const double L = lf(o), G = lgain(S.idx), z = depth(o.z);
  const double r = o.r;
  const bool dig = o.st == LifeState::dig;

  double s = (0.12 * z + 1) * nz(o.sc, 1);
  if (o.st == LifeState::dying) s *= 1 - 0.15 * dyingShare(o);
  if (o.st == LifeState::live && !S.neck) s *= 1 + 0.3 * o.bulge;
  // A plop of 1 enlarges the body 1.7 times, 0.5 gives 1.525, and the extra size is gone at 0.
  if (o.plop > 0) s *= 1 + 0.7 * (1 - (1 - o.plop) * (1 - o.plop));

  double q = 0;
  if (dig) q = std::max(o.sqz, o.ins);
  if (dig) {
    if (const auto host = o.host.lock(); host && host->d) {
      const Spec& hs = *host->d;
      // Fits an eaten organism into its host. need is its stretched half-length, room is what the
      // host offers at its own depth scale, and q2 says how much of the excess to remove: need 20
      // against room 10 gives a factor of 0.75 at q2 0.5 and an exact fit at 1. If the host is
      // gone, the size stays as it is.
      const double q2 = hs.neck ? std::max(o.pin, 0.8 * o.ins) : o.ins;
      if (q2 > 0) {
        const double k = hs.neck ? hs.bl * (1 + 0.3 * host->bulge) : 0.95 * (1 + 0.4 * host->bulge);
        const double room = host->r * k * (0.12 * depth(host->z) + 1) * 0.85;
        const double need = (1 + 0.25 * q) * r * S.bl * s;
        if (need > room) s *= 1 - q2 * (1 - room / need);
      }
    }
  }
  if (!std::isfinite(s)) s = 0;  // a broken scale draws a point, never NaN vertices

  ctx.save();
  ctx.translate(o.x, o.y);
  ctx.rotate(nz(o.a, 0));
  // Squeezing lengthens the body and narrows it: at q 1 it is 1.25 times as long and 0.6 times as
  // wide.
  ctx.scale((1 + 0.25 * q) * s, (1 - 0.4 * q) * s);

  double w = 1;
  // Swallowing straightens the body: ins 0.175 halves the bend, and from 0.35 on none is set.
  if (dig) w = 1 - clamp(o.ins / 0.35, 0.0, 1.0);
  if (S.bend > 0 && w > 0) {
    BendFn b = bendFn(o, s);
    if (w < 1) b.gain *= w;
    // Has to follow the translate, rotate and scale above, because the bend takes the current
    // transform as its frame.
    ctx.setBend(b);
    ctx.bendN = S.trail;
  }

  if (solid(S.idx) && !dig) {
    // Filled before the species routine, so the body lies on top of it. The strength follows L, so
    // the silhouette fades along with the organism.
    ctx.fillStyle = rgbaPass(0, 0, 0, 0.9 * L, cpass);
    ctx.erase = true;
    ctx.beginPath();
    const std::string_view key = SPECIES_ORDER[static_cast<std::size_t>(S.idx)];
    if (key == "mite" || key == "arrenurus") {
      ctx.ellipse(0, 0, 0.9 * r, 0.76 * r, 0, 0, TAU);
    } else if (key == "ostracod") {
      ctx.ellipse(0, 0, 1.04 * r, 0.7 * r, 0, 0, TAU);
    } else if (key == "tardigrade") {
      ctx.ellipse(0, 0, 1.15 * r, 0.54 * r, 0, 0, TAU);
    } else {
      // The flatworm outline, head (u0) at +x.
      const double St = o.str > 0 ? o.str : 1.0;
      // The width shrinks with the root of the stretch: a worm with St 4 is four times as long and
      // half as wide.
      const double L2 = 2.2 * r * St, W2 = 0.82 * 0.55 * r / std::sqrt(St);
      // The share of the body the worm covers: a regrowing head or tail is missing from it (unset: whole).
      const double u0 = 0.7 * orz(o.mh, 0), u1 = 1 - 0.3 * orz(o.mtl, 0), span = u1 - u0;
      // Half-width along the body, 0 to 1. The first term tapers the natural head over 12% and the
      // tail over 20%; the other two round off a cut end, which starts at 0.15 of the width and is
      // full about 0.05 further in.
      auto h = [&](double u) {
        const double p = u < 0.12 ? u / 0.12 : (u > 0.8 ? (1 - u) / 0.2 : 1.0);
        return std::min({p, (u - u0) / 0.06 + 0.15, (u1 - u) / 0.06 + 0.15});
      };
      // One side from head to tail, then the other side back, 25 points each. x runs from L2 *
      // span to -L2 * span, so a shortened worm stays centred on the origin.
      for (int k = 0; k <= 24; ++k) {
        const double u = u0 + span * k / 24.0;
        const double px = L2 * span - 2 * L2 * (u - u0), py = -h(u) * W2;
        if (k == 0)
          ctx.moveTo(px, py);
        else
          ctx.lineTo(px, py);
      }
      for (int k = 24; k >= 0; --k) {
        const double u = u0 + span * k / 24.0;
        ctx.lineTo(L2 * span - 2 * L2 * (u - u0), h(u) * W2);
      }
      ctx.closePath();
    }
    ctx.fill();
    // Must be switched off again here, or the fills that follow would erase as well.
    ctx.erase = false;
  }

  if (!o.bites.empty()) {
    ctx.biteCircles.clear();
    for (const Bite& b : o.bites) ctx.biteCircles.push_back({b[0], b[1], b[2]});
  }

  if (dig && o.mode == MealMode::engulf) {
    // Six dots about 1.05 radians apart circle the body, fading in while o.t goes from 6.5 to 7.3.
    // They come before the swallowing clip below, which would otherwise apply to them.
    ctx.fillStyle = rgbaPass(255, 220, 170, nz(o.fade, 1) * 0.3 * clamp((o.t - 6.5) / 0.8, 0.0, 1.0), cpass);
    for (int k = 0; k < 6; ++k) {
      const double an = 0.8 * o.t + 1.05 * k;
      ctx.beginPath();
      ctx.arc(1.125 * r * std::cos(an), 1.125 * r * std::sin(an), 0.9, 0, TAU);
      ctx.fill();
    }
  }

  if (dig && o.ins > 0.02) {
    // The clip closes in as the organism is swallowed: its size factor e is near 3.5 at first,
    // 2.25 at ins 0.225 and 1 from 0.45 on. It stays in force for the species routine.
    const double c = clamp(o.ins / 0.45, 0.0, 1.0), e = 2.5 * (1 - c) + 1;
    ctx.beginPath();
    ctx.ellipse(0, 0, (1.05 - 0.1 * o.ins) * std::max(S.bl, 1.0) * r * e, (1 - 0.1 * o.ins) * r * e, 0, 0,
                TAU);
    ctx.clip();
  }

  // KW is the layer's share in a cross-fade; the shares of two neighbouring layers add up to 1,
  // which keeps the total brightness steady.
  const double f = L * G * KW * fade(z);
  cpass = true;
  if (o.split > 0)
    divDraw(o, f);
  else
    drawCase(caseOfSpecies(DrawTable::draw, S.idx), o, f);
  cpass = false;
  ctx.restore();
}

void Painter::drawA(const Obj& o) {
  const Spec& S = o.spec();
  if (!std::isfinite(o.ax) || !std::isfinite(o.ay)) return;
  pen(o.r);
  const double L = lf(o), G = lgain(S.idx);
  ctx.save();
  ctx.translate(o.ax, o.ay);
  if (S.flex > 0) {
    // A flexible species stands at its rest angle a0, and the bend supplies the lean towards a; if
    // a0 falls back to a, the lean is 0. The difference is wrapped to the short way round: 6.2
    // becomes about -0.083.
    const double a0 = nz(o.a0, o.a);
    ctx.rotate(nz(a0, 0));
    const double Ls = (S.len * nz(o.c, 1) + S.mo) * o.r;
    const double lean = std::atan2(std::sin(o.a - a0), std::cos(o.a - a0));
    ctx.setBend(BendFn::flex(Ls, std::sin(lean), S.flex, 0.5 * o.ph + o.seed));
    ctx.bendN = true;
  } else {
    ctx.rotate(nz(o.a, 0));
  }
  if (o.plop > 0) {
    // Applied after setBend, so the bend's frame does not include this enlargement.
    const double k = 1 + 0.7 * (1 - (1 - o.plop) * (1 - o.plop));
    ctx.scale(k, k);
  }
  const double f = L * G * KW * fade(o.z);
  cpass = true;
  drawCase(caseOfSpecies(DrawTable::adraw, S.idx), o, f);
  cpass = false;
  ctx.restore();
}

void Painter::farGlow(const Obj& o) {
  const Spec& S = o.spec();
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) return;
  const double z = depth(o.z);
  // The same depth fade as fade() gives with blur on, the condition under which drawFor comes
  // here.
  const double a = lf(o) * lgain(S.idx) * KW * (1 - 0.2 * std::min(std::fabs(z - foc), 1.0));
  double k = nz(o.sc, 1) * (0.12 * z + 1);
  if (!std::isfinite(k)) k = 0;
  const double rx = 0.9 * o.r * std::max(nz(S.bl, 1), 1.0) * k, ry = 0.62 * o.r * k;
  const double cr = S.prod ? 130 : 205, cg = S.prod ? 205 : 225, cb = S.prod ? 115 : 238;
  // Keeps the glow from registering an occluder; paint() sets the value anew for the next item.
  paintI = -1;
  ctx.lws = 1;
  ctx.save();
  ctx.translate(o.x, o.y);
  ctx.rotate(nz(o.a, 0));
  ctx.beginPath();
  ctx.ellipse(0, 0, rx, ry, 0, 0, TAU);
  ctx.fillStyle = rgbaPass(cr, cg, cb, 0.13 * a, cpass);
  ctx.fill();
  ctx.lineWidth = 1.6;
  ctx.strokeStyle = rgbaPass(cr, cg, cb, 0.4 * a, cpass);
  ctx.stroke();
  ctx.lineWidth = 1;
  ctx.restore();
}

// Calls the species routine directly instead of drawE, so the placement, scale and bend already on
// the canvas are not applied a second time.
void Painter::daughter(const Obj& o, double f) {
  drawCase(caseOfSpecies(DrawTable::draw, o.spec().idx), o, f);
}

// The strips that fade the daughters in across their overlap: as many as the division row asks for, but
// no more than one per 2.5 device pixels of the overlap's width (a finer ramp does not show), at least one.
int Painter::fadeStrips(int most, double width) const {
  const double px = width * ctx.pixelsPerUnit * ctx.areaScale();
  // An overlap 10 device pixels wide asks for 4 strips, and one of 20 asks for 8, which a limit of
  // 6 cuts to 6.
  const double n = std::ceil(px / 2.5);
  if (!(n < most)) return most;  // NaN too
  return n < 1 ? 1 : static_cast<int>(n);
}

void Painter::divDraw(const Obj& o, double f) {
  const Spec& S = o.spec();
  const double T = o.sdur > 0 ? o.sdur : 1.4;
  // split counts down from T to 0, so p runs from 0 to 1: with T 1.4, a split of 0.7 gives 0.5.
  const double p = clamp(1 - o.split / T, 0.0, 1.0), e = smooth3(p);
  const Div& row = DIV.atOr(S.idx, DIVD);
  const double H = row.h > 0 ? row.h : S.bl;
  const double r = o.r;
  // The strips and halves are cut in the straight body frame. A bent body would carry the corners of a
  // rectangle sideways by the bend at its far ends, which on a turning body reaches beyond the rectangle's
  // own height and cuts the daughters away altogether; so the bend is off while the rectangle is built.
  // Setting the bend back records the current transform as its frame: the strips are cut in the frame
  // the preamble set the bend in, so that frame is kept.
  auto clipRect = [&](double x0, double y0, double x1, double y1) {
    const BendFn bent = ctx.bend();
    if (bent) ctx.setBend(BendFn{});
    ctx.beginPath();
    ctx.rect(x0, y0, x1 - x0, y1 - y0);
    ctx.clip();
    if (bent) ctx.setBend(bent);
  };

  switch (row.m) {
    case DivMode::trans:
    case DivMode::frag: {
      const bool frag = row.m == DivMode::frag;
      const double g = o.gl > 0 ? o.gl : 1.0;
      const double hl = H * r * g, c = frag ? 0.45 : 0.28, w1 = 1 - c * e;
      // d is each daughter's shift and hw its half-length. They overlap until 1.12 * e reaches 1,
      // at e about 0.89; B, half the width of the blended zone, shrinks to 0 at that point.
      const double d = 1.12 * hl * w1 * e, hw = hl * w1;
      const double k = clamp(d / hw, 0.0, 1.0), B = 0.35 * hl * w1 * (1 - k), X = 4 * hl + 8 * r;
      if (!frag) {
        // Only this mode shrinks the radius, so the pen is set again for it; frag shortens gl and
        // keeps r.
        ctx.lws = clamp(r * w1 / 25 + 0.6, 0.7, 1.4);
        ctx.penR = r * w1;
      }
      div_ = o;  // the daughters are drawn from this painter's own copy
      if (frag)
        div_.gl = g * w1;
      else
        div_.r = r * w1;
      const int N = fadeStrips(r >= 4 ? 6 : 3, 2 * B);
      for (const double sg : {-1.0, 1.0}) {
        const bool overlap = hw > d;
        // While the daughters overlap, each is drawn in N ramp strips plus one outer piece at full
        // strength; once they are apart, a single unclipped draw is enough.
        const int draws = overlap ? N + 1 : 1;
        for (int j = 0; j < draws; ++j) {
          ctx.save();
          double fj = f;
          if (overlap) {
            double x0 = j < N ? -B + 2 * B * j / N : B, x1 = j < N ? -B + 2 * B * (j + 1) / N : X;
            if (sg < 0) {  // mirrored: [x0, x1] becomes [-x1, -x0]
              const double m0 = -x1;
              x1 = -x0;
              x0 = m0;
            }
            // Clipped before the translate, so the strips stay fixed in the mother's frame while
            // the daughter moves beneath them.
            clipRect(x0, -X, x1, X);
            // With 4 strips the weights are 0.125, 0.375, 0.625 and 0.875. The other daughter has
            // them mirrored, so the two add up to f in every strip.
            if (j < N) fj = f * (j + 0.5) / N;
          }
          ctx.translate(sg * d, 0);
          daughter(div_, fj);
          ctx.restore();
        }
      }
      break;
    }
    case DivMode::long_: {
      const double Wd = (row.w > 0 ? row.w : 0.6) * r, sh = 1 - 0.15 * e;
      const double d = 1.05 * Wd * sh * e, hw = sh * Wd;
      const double k = clamp(d / hw, 0.0, 1.0), B = 0.35 * Wd * sh * (1 - k), X = 4 * H * r + 8 * r;
      // The daughters start to splay at p 0.25 and reach 0.42 radians at p 0.95; p 0.6 gives 0.21.
      const double v = clamp((p - 0.25) / 0.7, 0.0, 1.0), t = 0.42 * smooth3(v);
      const double r2 = sh * r;
      ctx.lws = clamp(r2 / 25 + 0.6, 0.7, 1.4);
      ctx.penR = r2;
      div_ = o;
      div_.r = r2;
      for (const double sg : {-1.0, 1.0}) {
        const bool overlap = hw > d;
        const int N = fadeStrips(6, 2 * B);
        const int draws = overlap ? N + 1 : 1;
        for (int j = 0; j < draws; ++j) {
          ctx.save();
          double fj = f;
          if (overlap) {
            double y0 = j < N ? -B + 2 * B * j / N : B, y1 = j < N ? -B + 2 * B * (j + 1) / N : X;
            if (sg < 0) {
              const double m0 = -y1;
              y1 = -y0;
              y0 = m0;
            }
            clipRect(-X, y0, X, y1);
            if (j < N) fj = f * (j + 0.5) / N;
          }
          // Moving to -H * r before rotating makes that end the pivot, so the daughters swing
          // apart at the opposite end.
          ctx.translate(-H * r, 0);
          ctx.rotate(sg * t);
          ctx.translate(H * r, sg * d);
          daughter(div_, fj);
          ctx.restore();
        }
      }
      break;
    }
    case DivMode::spores: {
      const std::int64_t n = row.n > 0 ? std::min<std::int64_t>(row.n, 64) : 4;
      // The mother fades out by p 0.3 while the spores fade in from 0.1 to 0.4. From 0.7 on, e3
      // opens the ring around angle 0 and drives the spores from 0.45 r out to 1.44 r.
      const double a1 = clamp(p / 0.3, 0.0, 1.0), a2 = clamp((p - 0.1) / 0.3, 0.0, 1.0);
      const double e3 = smooth3(clamp((p - 0.7) / 0.3, 0.0, 1.0));
      if (a1 < 1) {
        ctx.save();
        daughter(o, f * (1 - a1));
        ctx.restore();
      }
      ctx.strokeStyle = rgba(225, 240, 230, (1 - e3) * 0.45 * f * a2);
      ctx.lineWidth = 0.8;
      ctx.beginPath();
      ctx.arc(0, 0, 1.15 * r, 1.4 * e3, TAU - 1.4 * e3);
      ctx.stroke();
      for (std::int64_t i = 0; i < n; ++i) {
        const double th = TAU * static_cast<double>(i) / static_cast<double>(n) + 0.2 * o.ph;
        const double dist = 0.45 * r * (1 + 2.2 * e3);
        ctx.save();
        ctx.translate(std::cos(th) * dist, std::sin(th) * dist);
        ctx.rotate(th);
        ctx.scale(0.5, 0.5);
        daughter(o, f * a2);
        ctx.restore();
      }
      break;
    }
    case DivMode::test: {
      const double hr = H * r, a = clamp(p / 0.7, 0.0, 1.0), k = 0.25 + 0.75 * smooth3(a);
      const double gap = 0.3 * hr * clamp(4 * (p - 0.75), 0.0, 1.0);
      ctx.save();
      daughter(o, f);
      ctx.restore();
      ctx.save();
      // The shift is the sum of both half-lengths, so the turned copy touches the first end to end
      // at any size k; the gap opens only after p 0.75.
      ctx.translate(hr * k + hr + gap, 0);
      ctx.rotate(PI);
      ctx.scale(k, k);
      daughter(o, f * (0.7 * a + 0.3));
      ctx.restore();
      break;
    }
    case DivMode::valve: {
      // Both copies coincide at p 0, so the second starts at zero strength and fades in by p 0.2,
      // which avoids a jump in brightness.
      const double a = clamp(p / 0.2, 0.0, 1.0);
      ctx.save();
      ctx.translate(0, -0.6 * r * e);
      daughter(o, f);
      ctx.restore();
      ctx.save();
      ctx.translate(0, 0.6 * r * e);
      daughter(o, f * a);
      ctx.restore();
      break;
    }
    default: {  // "desmid", "vesicle", "bud"
      const double dx = 1.1 * r * p, gs = 0.7 * p + 0.3;
      for (const double sg : {-1.0, 1.0}) {
        ctx.save();
        ctx.translate(sg * dx, 0);
        if (row.m == DivMode::desmid) {
          // Each desmid daughter keeps one old half at full size on its outer side, while a new
          // half grows from 0.3 to full size on the inner side. The nested saves end the first
          // clip before the second is set.
          const double ox0 = sg > 0 ? 0 : -4 * r, ox1 = sg > 0 ? 4 * r : 0;
          ctx.save();
          clipRect(ox0, -4 * r, ox1, 4 * r);
          daughter(o, f);
          ctx.restore();
          ctx.save();
          clipRect(sg > 0 ? -4 * r : 0, -4 * r, sg > 0 ? 0 : 4 * r, 4 * r);
          ctx.scale(gs, gs);
          daughter(o, f * (0.5 * p + 0.5));
          ctx.restore();
        } else if (sg < 0) {
          daughter(o, f);
        } else {
          ctx.scale(gs, gs);
          daughter(o, f * (0.6 * p + 0.4));
          if (row.m == DivMode::vesicle) {
            ctx.strokeStyle = rgba(200, 240, 210, 0.35 * (1 - p) * f);
            // Dividing by gs cancels the scale just set, so the ring's line does not thicken as
            // the bud grows.
            ctx.lineWidth = 0.8 / gs;
            ctx.beginPath();
            ctx.arc(0, 0, 1.25 * r, 0, TAU);
            ctx.stroke();
          }
        }
        ctx.restore();
      }
      break;
    }
  }
}

}  // namespace velm
