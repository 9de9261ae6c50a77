// Animal drawing routines that are still to be written. Each draws nothing for now, so every animal key
// of the dispatch is reachable and safe; a definition leaves this file when its drawing lands.
#include "painter/Painter.h"

namespace velm {

void Painter::draw_asplanchna(const Obj&, double) {}
void Painter::draw_nematode(const Obj&, double) {}
void Painter::draw_gastrotrich(const Obj&, double) {}
void Painter::draw_bdelloid(const Obj&, double) {}
void Painter::draw_tardigrade(const Obj&, double) {}
void Painter::draw_planarian(const Obj&, double) {}
void Painter::draw_aeolosoma(const Obj&, double) {}
void Painter::draw_stenostomum(const Obj&, double) {}
void Painter::draw_rotifer(const Obj&, double) {}

}  // namespace velm
