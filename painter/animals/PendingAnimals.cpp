// Animal drawing routines that are still to be written. Each draws nothing for now, so every animal key
// of the dispatch is reachable and safe; a definition leaves this file when its drawing lands.
#include "painter/Painter.h"

namespace velm {

void Painter::draw_chaoborus(const Obj&, double) {}
void Painter::draw_mosquito(const Obj&, double) {}
void Painter::draw_copepod(const Obj&, double) {}
void Painter::draw_daphnia(const Obj&, double) {}
void Painter::draw_ostracod(const Obj&, double) {}
void Painter::draw_mitelegs(const Obj&, double) {}
void Painter::draw_mitepalps(const Obj&, double) {}
void Painter::draw_mite(const Obj&, double) {}
void Painter::draw_nauplius(const Obj&, double) {}
void Painter::draw_arrenurus(const Obj&, double) {}
void Painter::adraw_hydra(const Obj&, double) {}

}  // namespace velm
