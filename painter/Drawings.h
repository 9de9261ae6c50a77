// The drawing routines: one free function per picture, all of one shape. A routine draws o into the
// painter's canvas (pn.ctx) in the state its caller left: the layer, the transform to the body frame (or to
// the scenery frame of an item) and the pen. It multiplies every alpha it uses by f, sets the styles and
// line widths it needs, leaves the save depth and the erase flag as it found them, and never writes to o.
// The dispatch table (painter/DrawRows.h) names the routine of every key; a routine is declared here in the
// group of the file that defines it.
#pragma once

#include "model/Obj.h"
#include "painter/Painter.h"

namespace velm {

using DrawFn = void (*)(Painter& pn, const Obj& o, double f);

// Naked amoebae
void draw_amoeba(Painter& pn, const Obj& o, double f);
void draw_pelomyxa(Painter& pn, const Obj& o, double f);

// Stalked bell ciliates
void adraw_vorticella(Painter& pn, const Obj& o, double f);
void adraw_zoothamnium(Painter& pn, const Obj& o, double f);

// Bursaria
void draw_bursaria(Painter& pn, const Obj& o, double f);

// Desmids and colonial green algae
void draw_closterium(Painter& pn, const Obj& o, double f);
void draw_micrasterias(Painter& pn, const Obj& o, double f);
void draw_pediastrum(Painter& pn, const Obj& o, double f);
void draw_volvox(Painter& pn, const Obj& o, double f);
void draw_scenedesmus(Painter& pn, const Obj& o, double f);

// Diatoms and single green cells (draw_diatom also draws the empty shell)
void draw_diatom(Painter& pn, const Obj& o, double f);
void draw_navicula(Painter& pn, const Obj& o, double f);
void draw_chlorella(Painter& pn, const Obj& o, double f);
void draw_chlamydomonas(Painter& pn, const Obj& o, double f);

// Dileptids
void draw_dileptus(Painter& pn, const Obj& o, double f);
void draw_paradileptus(Painter& pn, const Obj& o, double f);

// Euglenids
void draw_euglena(Painter& pn, const Obj& o, double f);
void draw_phacus(Painter& pn, const Obj& o, double f);
void draw_lepocinclis(Painter& pn, const Obj& o, double f);
void draw_peranema(Painter& pn, const Obj& o, double f);

// Bacteria and filaments
void draw_bacteria(Painter& pn, const Obj& o, double f);
void draw_oscillatoria(Painter& pn, const Obj& o, double f);
void draw_anabaena(Painter& pn, const Obj& o, double f);
void draw_spirogyra(Painter& pn, const Obj& o, double f);

// Frontonia and nassula
void draw_frontonia(Painter& pn, const Obj& o, double f);
void draw_nassula(Painter& pn, const Obj& o, double f);

// Leaf and organic mass
void edraw_leaf(Painter& pn, const Obj& o, double f);
void edraw_mass(Painter& pn, const Obj& o, double f);

// Raptorial ciliates
void draw_lacrymaria(Painter& pn, const Obj& o, double f);
void draw_didinium(Painter& pn, const Obj& o, double f);

// Small scenery items (a stream draws nothing)
void edraw_grain(Painter& pn, const Obj& o, double f);
void edraw_clump(Painter& pn, const Obj& o, double f);
void edraw_fiber(Painter& pn, const Obj& o, double f);
void edraw_pollen(Painter& pn, const Obj& o, double f);
void edraw_skin(Painter& pn, const Obj& o, double f);
void edraw_bubble(Painter& pn, const Obj& o, double f);
void edraw_airbub(Painter& pn, const Obj& o, double f);
void edraw_mucus(Painter& pn, const Obj& o, double f);
void edraw_fizz(Painter& pn, const Obj& o, double f);
void edraw_stream(Painter& pn, const Obj& o, double f);
void edraw_shimmer(Painter& pn, const Obj& o, double f);

// Slipper-shaped ciliates (draw_slipper draws both slipper species)
void draw_slipper(Painter& pn, const Obj& o, double f);
void draw_blepharisma(Painter& pn, const Obj& o, double f);
void draw_spirostomum(Painter& pn, const Obj& o, double f);

// Small and armoured ciliates
void draw_coleps(Painter& pn, const Obj& o, double f);
void draw_euplotes(Painter& pn, const Obj& o, double f);
void draw_halteria(Painter& pn, const Obj& o, double f);

// Suctorian and stentor
void adraw_suctorian(Painter& pn, const Obj& o, double f);
void adraw_stentor(Painter& pn, const Obj& o, double f);

// Testate amoebae, heliozoa and vampyrella
void draw_arcella(Painter& pn, const Obj& o, double f);
void draw_difflugia(Painter& pn, const Obj& o, double f);
void draw_heliozoa(Painter& pn, const Obj& o, double f);
void draw_vampyrella(Painter& pn, const Obj& o, double f);

// Animals (painter/animals/; draw_mitelegs and draw_mitepalps are the parts every mite shares)
void draw_aeolosoma(Painter& pn, const Obj& o, double f);
void draw_arrenurus(Painter& pn, const Obj& o, double f);
void draw_asplanchna(Painter& pn, const Obj& o, double f);
void draw_bdelloid(Painter& pn, const Obj& o, double f);
void draw_chaoborus(Painter& pn, const Obj& o, double f);
void draw_copepod(Painter& pn, const Obj& o, double f);
void draw_daphnia(Painter& pn, const Obj& o, double f);
void draw_gastrotrich(Painter& pn, const Obj& o, double f);
void adraw_hydra(Painter& pn, const Obj& o, double f);
void draw_mitelegs(Painter& pn, const Obj& o, double f);
void draw_mitepalps(Painter& pn, const Obj& o, double f);
void draw_mite(Painter& pn, const Obj& o, double f);
void draw_mosquito(Painter& pn, const Obj& o, double f);
void draw_nauplius(Painter& pn, const Obj& o, double f);
void draw_nematode(Painter& pn, const Obj& o, double f);
void draw_ostracod(Painter& pn, const Obj& o, double f);
void draw_planarian(Painter& pn, const Obj& o, double f);
void draw_rotifer(Painter& pn, const Obj& o, double f);
void draw_stenostomum(Painter& pn, const Obj& o, double f);
void draw_tardigrade(Painter& pn, const Obj& o, double f);

}  // namespace velm
