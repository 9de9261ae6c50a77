// Drawing routines of the protists, algae, attached ciliates and scenery items that are still to be
// written. Each draws nothing for now, so every key of the dispatch is reachable and safe; a definition
// leaves this file when its drawing lands.
#include "painter/Painter.h"

namespace velm {

void Painter::draw_bacteria(const Obj&, double) {}
void Painter::draw_oscillatoria(const Obj&, double) {}
void Painter::draw_spirogyra(const Obj&, double) {}
void Painter::draw_closterium(const Obj&, double) {}
void Painter::draw_pediastrum(const Obj&, double) {}
void Painter::draw_coleps(const Obj&, double) {}
void Painter::draw_euplotes(const Obj&, double) {}
void Painter::draw_spirostomum(const Obj&, double) {}
void Painter::draw_lacrymaria(const Obj&, double) {}
void Painter::draw_micrasterias(const Obj&, double) {}
void Painter::draw_halteria(const Obj&, double) {}
void Painter::draw_blepharisma(const Obj&, double) {}
void Painter::draw_volvox(const Obj&, double) {}
void Painter::draw_scenedesmus(const Obj&, double) {}
void Painter::draw_anabaena(const Obj&, double) {}
void Painter::draw_euglena(const Obj&, double) {}
void Painter::draw_slipper(const Obj&, double) {}
void Painter::draw_didinium(const Obj&, double) {}
void Painter::draw_phacus(const Obj&, double) {}
void Painter::draw_lepocinclis(const Obj&, double) {}
void Painter::draw_peranema(const Obj&, double) {}
void Painter::edraw_grain(const Obj&, double) {}
void Painter::edraw_clump(const Obj&, double) {}
void Painter::edraw_fiber(const Obj&, double) {}
void Painter::edraw_pollen(const Obj&, double) {}
void Painter::edraw_skin(const Obj&, double) {}
void Painter::edraw_bubble(const Obj&, double) {}
void Painter::edraw_airbub(const Obj&, double) {}
void Painter::edraw_mucus(const Obj&, double) {}
void Painter::edraw_fizz(const Obj&, double) {}
void Painter::edraw_shimmer(const Obj&, double) {}

}  // namespace velm
