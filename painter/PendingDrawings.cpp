// Drawing routines of the protists, algae, attached ciliates and scenery items that are still to be
// written. Each draws nothing for now, so every key of the dispatch is reachable and safe; a definition
// leaves this file when its drawing lands.
#include "painter/Painter.h"

namespace velm {

void Painter::draw_arcella(const Obj&, double) {}
void Painter::draw_heliozoa(const Obj&, double) {}
void Painter::draw_amoeba(const Obj&, double) {}
void Painter::draw_frontonia(const Obj&, double) {}
void Painter::draw_nassula(const Obj&, double) {}
void Painter::draw_dileptus(const Obj&, double) {}
void Painter::draw_paradileptus(const Obj&, double) {}
void Painter::draw_bursaria(const Obj&, double) {}
void Painter::draw_vampyrella(const Obj&, double) {}
void Painter::draw_difflugia(const Obj&, double) {}
void Painter::draw_pelomyxa(const Obj&, double) {}
void Painter::adraw_suctorian(const Obj&, double) {}
void Painter::adraw_vorticella(const Obj&, double) {}
void Painter::adraw_zoothamnium(const Obj&, double) {}
void Painter::adraw_stentor(const Obj&, double) {}
void Painter::edraw_leaf(const Obj&, double) {}
void Painter::edraw_mass(const Obj&, double) {}

}  // namespace velm
