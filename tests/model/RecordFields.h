// Every field of the two records with the default a new record must hold, written out independently of
// the records' own declarations so that the tests can walk them by name.
#pragma once

#include <array>

#include "model/Numeric.h"
#include "model/Obj.h"
#include "model/Spec.h"

namespace velm::test {

// One row for a double member: its name for failure messages, a pointer to the member and the
// value a new record must hold. The pointer carries no object, so a test applies it to any record,
// as in s.*f.field, and a single loop covers a whole table. A NaN in dflt is a real expectation,
// but NaN never equals itself, so compare with a NaN-aware check rather than plain ==. Members of
// another type, even int or float, do not convert to this pointer type and need a check of their
// own.
template <class Rec>
struct NumberField {
  const char* name;
  double Rec::*field;
  double dflt;
};

// The bool counterpart has no default column, because the tests expect each listed flag to be
// false in a new record. A flag that has to start true therefore cannot simply be added to these
// tables; it needs a separate check.
template <class Rec>
struct FlagField {
  const char* name;
  bool Rec::*field;
};

// Keep the array size in step with the rows. Too many rows fail to compile, but too few leave
// trailing rows with a null name and a null member pointer, which the loops would then apply.
// Nothing ties the table to Spec itself either, so a new member goes untested until it gets a row.
// gfit is absent because it also tracks whether it was assigned, and the records test checks it
// separately. hun, grow and rest start as NaN, which keeps a value nobody configured distinct from
// a configured 0.
inline const std::array<NumberField<Spec>, 50> kSpecNumbers{{
    {"n", &Spec::n, 0},           {"base", &Spec::base, 0},     {"r", &Spec::r, 1},
    {"spd", &Spec::spd, 0},       {"turn", &Spec::turn, 0},     {"sense", &Spec::sense, 0},
    {"vsk", &Spec::vsk, 0},       {"flex", &Spec::flex, 0},     {"sl", &Spec::sl, 0.06},
    {"trs", &Spec::trs, 1},       {"phs", &Spec::phs, 0},       {"bendy", &Spec::bendy, 0},
    {"sz", &Spec::sz, 1},         {"L", &Spec::L, 0},           {"juv", &Spec::juv, 0},
    {"shield", &Spec::shield, 0}, {"photo", &Spec::photo, 0},   {"hun", &Spec::hun, kNaN},
    {"grow", &Spec::grow, kNaN},  {"roll", &Spec::roll, 0},     {"bend", &Spec::bend, 0},
    {"bl", &Spec::bl, 1},         {"wav", &Spec::wav, 0},       {"wk", &Spec::wk, 0},
    {"wf", &Spec::wf, 0},         {"hs", &Spec::hs, 0},         {"len", &Spec::len, 0},
    {"mo", &Spec::mo, 0},         {"sway", &Spec::sway, 0},     {"swayF", &Spec::swayF, 0},
    {"thr", &Spec::thr, 0},       {"thrR", &Spec::thrR, 0},     {"cmin", &Spec::cmin, 1},
    {"snap", &Spec::snap, 1},     {"pull", &Spec::pull, 0},     {"pullS", &Spec::pullS, 0},
    {"eatR", &Spec::eatR, 0},     {"ambush", &Spec::ambush, 0}, {"cap", &Spec::cap, 0},
    {"lunge", &Spec::lunge, 0},   {"idle", &Spec::idle, 0},     {"vw", &Spec::vw, 0},
    {"hop", &Spec::hop, 0},       {"mouthY", &Spec::mouthY, 0}, {"mouthDir", &Spec::mouthDir, 0},
    {"gw", &Spec::gw, 0.6},       {"latch", &Spec::latch, 0},   {"rest", &Spec::rest, kNaN},
    {"reach", &Spec::reach, 0},   {"bite", &Spec::bite, 0},
}};

// The qualified form &Spec::ease picks the member, so it does not clash with the free function
// ease from the numeric helpers. The size rule of the number table holds here too: ten rows of
// three and one of one make 31.
inline const std::array<FlagField<Spec>, 31> kSpecFlags{{
    {"cell", &Spec::cell},         {"noflee", &Spec::noflee},   {"prod", &Spec::prod},
    {"glide", &Spec::glide},       {"carrion", &Spec::carrion}, {"contract", &Spec::contract},
    {"passive", &Spec::passive},   {"neck", &Spec::neck},       {"ease", &Spec::ease},
    {"snake", &Spec::snake},       {"vortex", &Spec::vortex},   {"visitor", &Spec::visitor},
    {"anch", &Spec::anch},         {"trail", &Spec::trail},     {"edge", &Spec::edge},
    {"sink", &Spec::sink},         {"hidden", &Spec::hidden},   {"nobreed", &Spec::nobreed},
    {"pierce", &Spec::pierce},     {"husk", &Spec::husk},       {"bells", &Spec::bells},
    {"animal", &Spec::animal},     {"buds", &Spec::buds},       {"roams", &Spec::roams},
    {"paratomy", &Spec::paratomy}, {"fission", &Spec::fission}, {"budFar", &Spec::budFar},
    {"backs", &Spec::backs},       {"jump", &Spec::jump},       {"jitter", &Spec::jitter},
    {"shell", &Spec::shell},
}};

// The records test counts the NaN defaults of this table and expects 26, so adding or removing one
// means changing that number as well. Related fields do not always start alike: tlx is NaN while
// tly is 0, and gt is NaN while gx and gy are 0, whereas hx and hy are both NaN. Keep such
// differences, since NaN is how code tells an unset field; gt, for one, is NaN while no catch is
// under way. Names shared with Spec do not share defaults: r starts at 1 there and at 8 here. The
// infinite life compares equal to itself, so it needs no special handling.
inline const std::array<NumberField<Obj>, 146> kObjNumbers{{
    {"x", &Obj::x, 0},          {"y", &Obj::y, 0},           {"a", &Obj::a, 0},
    {"z", &Obj::z, 0},          {"r", &Obj::r, 8},           {"ph", &Obj::ph, 0},
    {"t", &Obj::t, 0},          {"seed", &Obj::seed, 0},     {"dz", &Obj::dz, kNaN},
    {"life", &Obj::life, kInf}, {"v", &Obj::v, 0},           {"e", &Obj::e, 0.5},
    {"bt", &Obj::bt, 0},        {"cool", &Obj::cool, 0},     {"wa", &Obj::wa, 0},
    {"trv", &Obj::trv, 0},      {"sph", &Obj::sph, 0},       {"lt", &Obj::lt, 1},
    {"boost", &Obj::boost, 0},  {"back", &Obj::back, 0},     {"split", &Obj::split, 0},
    {"ax", &Obj::ax, 0},        {"ay", &Obj::ay, 0},         {"mx", &Obj::mx, 0},
    {"my", &Obj::my, 0},        {"a0", &Obj::a0, kNaN},      {"c", &Obj::c, kNaN},
    {"dt0", &Obj::dt0, 0},      {"dieT", &Obj::dieT, 3},     {"dur", &Obj::dur, 1},
    {"sw", &Obj::sw, 0.5},      {"q", &Obj::q, 0.35},        {"ox", &Obj::ox, 0},
    {"oy", &Obj::oy, 0},        {"fade", &Obj::fade, kNaN},  {"sc", &Obj::sc, kNaN},
    {"bt2", &Obj::bt2, 0},      {"gulp", &Obj::gulp, kNaN},  {"bulge", &Obj::bulge, 0},
    {"swl", &Obj::swl, 0},      {"tlx", &Obj::tlx, kNaN},    {"tly", &Obj::tly, 0},
    {"omx", &Obj::omx, 0},      {"omy", &Obj::omy, 0},       {"busy", &Obj::busy, 0},
    {"pin", &Obj::pin, 0},      {"holes", &Obj::holes, 0},   {"hcell", &Obj::hcell, 0},
    {"hprog", &Obj::hprog, 0},  {"gas", &Obj::gas, 0},       {"fl", &Obj::fl, 0},
    {"fv", &Obj::fv, 0},        {"na", &Obj::na, kNaN},      {"nl", &Obj::nl, kNaN},
    {"str", &Obj::str, 0},      {"tr", &Obj::tr, 0},         {"pa", &Obj::pa, kNaN},
    {"vz", &Obj::vz, 0},        {"rollPh", &Obj::rollPh, 0}, {"vs", &Obj::vs, kNaN},
    {"gx", &Obj::gx, 0},        {"gy", &Obj::gy, 0},         {"gt", &Obj::gt, kNaN},
    {"gs", &Obj::gs, kNaN},     {"gr", &Obj::gr, 4},         {"gape", &Obj::gape, 0},
    {"gin", &Obj::gin, 0},      {"emit", &Obj::emit, 0},     {"tx0", &Obj::tx0, kNaN},
    {"ty0", &Obj::ty0, kNaN},   {"b0", &Obj::b0, 0},         {"nt", &Obj::nt, -1},
    {"nbr", &Obj::nbr, 0},      {"vac", &Obj::vac, 0},       {"nl0", &Obj::nl0, kNaN},
    {"lip", &Obj::lip, 2},      {"pc", &Obj::pc, -99},       {"plen", &Obj::plen, 1},
    {"pwid", &Obj::pwid, 1},    {"ring", &Obj::ring, 0},     {"fun", &Obj::fun, 0},
    {"fb", &Obj::fb, 0},        {"ncr", &Obj::ncr, 0},       {"flp", &Obj::flp, kNaN},
    {"grel", &Obj::grel, 0},    {"ghold", &Obj::ghold, 0},   {"gvac", &Obj::gvac, 0},
    {"sqz", &Obj::sqz, 0},      {"ins", &Obj::ins, 0},       {"latch", &Obj::latch, 0},
    {"d0", &Obj::d0, 0},        {"fe", &Obj::fe, kNaN},      {"fm", &Obj::fm, kNaN},
    {"cr", &Obj::cr, 0},        {"ct", &Obj::ct, kNaN},      {"ctT", &Obj::ctT, kNaN},
    {"eta", &Obj::eta, 0},      {"etT", &Obj::etT, 0},       {"pk", &Obj::pk, 0},
    {"wy", &Obj::wy, 0},        {"fa", &Obj::fa, 0},         {"hn", &Obj::hn, 0},
    {"ft", &Obj::ft, 0},        {"fh", &Obj::fh, 0},         {"pz", &Obj::pz, kNaN},
    {"pzd", &Obj::pzd, 0},      {"gax", &Obj::gax, 0},       {"gex", &Obj::gex, 0},
    {"gwd", &Obj::gwd, 0},      {"rcool", &Obj::rcool, 0},   {"rgt", &Obj::rgt, 0},
    {"zo", &Obj::zo, 0},        {"zo2", &Obj::zo2, 0},       {"pf", &Obj::pf, 0},
    {"mh", &Obj::mh, 0},        {"mtl", &Obj::mtl, 0},       {"bud", &Obj::bud, 0},
    {"bside", &Obj::bside, 0},  {"tl", &Obj::tl, 1},         {"drift", &Obj::drift, 0},
    {"dtx", &Obj::dtx, 0},      {"dty", &Obj::dty, 0},       {"doff", &Obj::doff, 0},
    {"dsp", &Obj::dsp, 0},      {"sdur", &Obj::sdur, 0},     {"gl", &Obj::gl, 0},
    {"plop", &Obj::plop, 0},    {"kn", &Obj::kn, 1.5},       {"fall", &Obj::fall, 0.04},
    {"hx", &Obj::hx, kNaN},     {"hy", &Obj::hy, kNaN},      {"hR", &Obj::hR, 0},
    {"hR0", &Obj::hR0, 0},      {"hdx", &Obj::hdx, kNaN},    {"hdy", &Obj::hdy, kNaN},
    {"bend", &Obj::bend, 0},    {"kgap", &Obj::kgap, 0},     {"kside", &Obj::kside, 0},
    {"va", &Obj::va, 0},        {"vy", &Obj::vy, 0},         {"empty", &Obj::empty, 0},
    {"ef", &Obj::ef, 0.5},      {"ein", &Obj::ein, 0.2},     {"eja", &Obj::eja, 0},
    {"trc", &Obj::trc, 1},      {"vt", &Obj::vt, 0},
}};

// Only plain bool members fit. The enums, links and containers of Obj have no table and are
// checked one by one in the test of a new record, so a new member of such a type needs a line
// there.
inline const std::array<FlagField<Obj>, 12> kObjFlags{{
    {"vr", &Obj::vr},
    {"reel", &Obj::reel},
    {"nib", &Obj::nib},
    {"leaving", &Obj::leaving},
    {"gut", &Obj::gut},
    {"cut", &Obj::cut},
    {"mouth", &Obj::mouth},
    {"feeding", &Obj::feeding},
    {"esc", &Obj::esc},
    {"inF", &Obj::inF},
    {"held", &Obj::held},
    {"trash", &Obj::trash},
}};

}  // namespace velm::test
