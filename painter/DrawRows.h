// The drawing dispatch as data: one row per key, in case order (a key's case number is its row's
// position). Keys are unique over the three tables, so one index serves all of them. Four keys share a
// routine named after another: "hatchling" draws with draw_planarian, "paramecium" and "pbursaria" with
// draw_slipper (which tells the two apart by species), and "shell", the empty frustule a dead diatom
// leaves, with draw_diatom. Adding a picture is its file, its declaration in painter/Drawings.h and a row.
#pragma once

#include <array>
#include <string_view>

#include "painter/Drawings.h"
#include "painter/Painter.h"

namespace velm {

struct DrawRow {
  std::string_view key;
  DrawTable table;
  DrawFn fn;
};

inline constexpr std::array<DrawRow, 77> kDrawRows = {{
    {"chaoborus", DrawTable::draw, draw_chaoborus},
    {"asplanchna", DrawTable::draw, draw_asplanchna},
    {"mosquito", DrawTable::draw, draw_mosquito},
    {"bacteria", DrawTable::draw, draw_bacteria},
    {"oscillatoria", DrawTable::draw, draw_oscillatoria},
    {"spirogyra", DrawTable::draw, draw_spirogyra},
    {"closterium", DrawTable::draw, draw_closterium},
    {"pediastrum", DrawTable::draw, draw_pediastrum},
    {"nematode", DrawTable::draw, draw_nematode},
    {"coleps", DrawTable::draw, draw_coleps},
    {"gastrotrich", DrawTable::draw, draw_gastrotrich},
    {"euplotes", DrawTable::draw, draw_euplotes},
    {"spirostomum", DrawTable::draw, draw_spirostomum},
    {"bdelloid", DrawTable::draw, draw_bdelloid},
    {"arcella", DrawTable::draw, draw_arcella},
    {"lacrymaria", DrawTable::draw, draw_lacrymaria},
    {"tardigrade", DrawTable::draw, draw_tardigrade},
    {"copepod", DrawTable::draw, draw_copepod},
    {"daphnia", DrawTable::draw, draw_daphnia},
    {"ostracod", DrawTable::draw, draw_ostracod},
    {"mitelegs", DrawTable::draw, draw_mitelegs},
    {"mitepalps", DrawTable::draw, draw_mitepalps},
    {"mite", DrawTable::draw, draw_mite},
    {"planarian", DrawTable::draw, draw_planarian},
    {"hatchling", DrawTable::draw, draw_planarian},
    {"micrasterias", DrawTable::draw, draw_micrasterias},
    {"halteria", DrawTable::draw, draw_halteria},
    {"blepharisma", DrawTable::draw, draw_blepharisma},
    {"aeolosoma", DrawTable::draw, draw_aeolosoma},
    {"nauplius", DrawTable::draw, draw_nauplius},
    {"diatom", DrawTable::draw, draw_diatom},
    {"volvox", DrawTable::draw, draw_volvox},
    {"navicula", DrawTable::draw, draw_navicula},
    {"chlorella", DrawTable::draw, draw_chlorella},
    {"chlamydomonas", DrawTable::draw, draw_chlamydomonas},
    {"scenedesmus", DrawTable::draw, draw_scenedesmus},
    {"anabaena", DrawTable::draw, draw_anabaena},
    {"euglena", DrawTable::draw, draw_euglena},
    {"paramecium", DrawTable::draw, draw_slipper},
    {"pbursaria", DrawTable::draw, draw_slipper},
    {"slipper", DrawTable::draw, draw_slipper},
    {"heliozoa", DrawTable::draw, draw_heliozoa},
    {"didinium", DrawTable::draw, draw_didinium},
    {"amoeba", DrawTable::draw, draw_amoeba},
    {"phacus", DrawTable::draw, draw_phacus},
    {"lepocinclis", DrawTable::draw, draw_lepocinclis},
    {"peranema", DrawTable::draw, draw_peranema},
    {"frontonia", DrawTable::draw, draw_frontonia},
    {"nassula", DrawTable::draw, draw_nassula},
    {"dileptus", DrawTable::draw, draw_dileptus},
    {"paradileptus", DrawTable::draw, draw_paradileptus},
    {"bursaria", DrawTable::draw, draw_bursaria},
    {"vampyrella", DrawTable::draw, draw_vampyrella},
    {"stenostomum", DrawTable::draw, draw_stenostomum},
    {"arrenurus", DrawTable::draw, draw_arrenurus},
    {"difflugia", DrawTable::draw, draw_difflugia},
    {"pelomyxa", DrawTable::draw, draw_pelomyxa},
    {"rotifer", DrawTable::draw, draw_rotifer},
    {"suctorian", DrawTable::adraw, adraw_suctorian},
    {"vorticella", DrawTable::adraw, adraw_vorticella},
    {"zoothamnium", DrawTable::adraw, adraw_zoothamnium},
    {"stentor", DrawTable::adraw, adraw_stentor},
    {"hydra", DrawTable::adraw, adraw_hydra},
    {"grain", DrawTable::edraw, edraw_grain},
    {"leaf", DrawTable::edraw, edraw_leaf},
    {"clump", DrawTable::edraw, edraw_clump},
    {"fiber", DrawTable::edraw, edraw_fiber},
    {"pollen", DrawTable::edraw, edraw_pollen},
    {"skin", DrawTable::edraw, edraw_skin},
    {"bubble", DrawTable::edraw, edraw_bubble},
    {"airbub", DrawTable::edraw, edraw_airbub},
    {"mass", DrawTable::edraw, edraw_mass},
    {"mucus", DrawTable::edraw, edraw_mucus},
    {"fizz", DrawTable::edraw, edraw_fizz},
    {"stream", DrawTable::edraw, edraw_stream},
    {"shimmer", DrawTable::edraw, edraw_shimmer},
    {"shell", DrawTable::edraw, draw_diatom},
}};

}  // namespace velm
