/*
 * Carries out the overlay's commands: switching panels, walking the guide, releasing organisms,
 * making thumbnails and changing settings. Guide changes meet in show and back, which update the
 * key, the picked organism and the live view together. launch instead goes to the simulation,
 * closing the guide first where it would hide the arrival. Settings and names are stored before
 * their callbacks run, so a callback that reads this object finds the new value.
 */
#include "ui/ChromeState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "model/Numeric.h"
#include "model/Random.h"
#include "model/Species.h"
#include "platform/CairoImage.h"
#include "platform/LayerRaster.h"
#include "raster/ThumbRaster.h"

namespace velm {

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whether two rectangles (x, y, w, h) overlap.
bool intersects(const std::array<double, 4>& a, double x, double y, double w, double h) {
  // An empty rectangle overlaps nothing, so the zero panelFrame in place before layout never
  // closes the guide. Edges that merely touch do not count.
  return a[2] > 0 && a[3] > 0 && w > 0 && h > 0 && a[0] < x + w && x < a[0] + a[2] && a[1] < y + h &&
         y < a[1] + a[3];
}

}  // namespace

ChromeState::ChromeState(VelmSim& sim, VelmSettings s, CritterSink viewRenderer, GuideData data, Clock clock)
    : settings(s),
      sim_(sim),
      viewRenderer_(std::move(viewRenderer)),
      data_(std::move(data)),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)) {
  wetT0_ = wetLast_ = clock_();
}

double ChromeState::size() const {
  return VelmSettings::fitZoom(settings.size, viewW, viewH);
}

// ---- Panels and the guide ----

void ChromeState::toggle(PondPanel p) {
  open = open == p ? std::nullopt : std::optional<PondPanel>(p);
  // guideKey is left alone, so reopening the guide returns to the same entry, but without a picked
  // organism.
  if (open != PondPanel::guide) picked_.reset();
}

void ChromeState::closeGuide() {
  open.reset();
  picked_.reset();
}

std::optional<GuideCritter> ChromeState::critterFor(const std::string& key) {
  // A guide key the catalogue lacks has no organism to pose: its entry shows without a picture.
  if (!sim_.find(key)) return std::nullopt;
  const GuideEntry* e = data_.entry(key);
  return GuideCritter(sim_, key, e ? e->fr : std::vector<double>{});
}

void ChromeState::show(const std::string& key, const std::shared_ptr<Obj>& picked) {
  guideKey = key;
  picked_ = picked;
  // For a key the simulation lacks, this passes an empty value and so clears the live view.
  if (viewRenderer_) viewRenderer_(critterFor(key));
  if (open != PondPanel::guide) open = PondPanel::guide;
}

void ChromeState::back() {
  guideKey.reset();
  picked_.reset();
  if (viewRenderer_) viewRenderer_(std::nullopt);
}

// Walks all groups as one circular list in their stored order. Without a current key nothing
// happens, and a key found in no group counts as the first.
void ChromeState::step(int d) {
  if (!guideKey) return;
  std::vector<const std::string*> keys;
  for (const GuideGroup& g : data_.groups())
    for (const std::string& k : g.keys) keys.push_back(&k);
  if (keys.empty()) return;
  const auto n = static_cast<long long>(keys.size());
  long long i = 0;
  for (long long k = 0; k < n; ++k)
    if (*keys[static_cast<std::size_t>(k)] == *guideKey) {
      i = k;
      break;
    }
  // The remainder of a negative number is negative in C++, so n is added and the remainder taken
  // again. With five keys, stepping back from 0 gives -1, then 4, the last key.
  const long long j = (((i + d) % n) + n) % n;
  const std::string key = *keys[static_cast<std::size_t>(j)];
  show(key, nullptr);
}

std::optional<std::string> ChromeState::scaleNote(std::string_view key) const {
  if (!sim_.find(key)) return std::nullopt;
  // Giant is tested before huge, so a species that is both gets the shadow note.
  if (sim_.giant(key))
    return "On this screen it is too big to swim among the others, so now and then it passes far "
           "underneath as a blurred shadow.";
  if (sim_.huge(key))
    return "On this screen it is too big to live among the others, so it only swims through now and then.";
  if (const double* um = REAL_UM.find(key); um && *um / UM_PER_UNIT < FLOOR)
    return "Shown larger than life here. At true scale it would be too small to see.";
  return std::nullopt;
}

void ChromeState::launch(std::string_view key) {
  const Spec* S = sim_.find(key);
  if (!S) return;
  const double W = sim_.W, H = sim_.H, z = size();
  const bool guideOpen = open == PondPanel::guide;
  if (sim_.tiny(key)) {
    // The guide closes only if it covers the middle third of the view; in a view of 900 by 600
    // that is x 300 to 600 and y 200 to 400.
    if (guideOpen && intersects(panelFrame, W * z / 3, H * z / 3, W * z / 3, H * z / 3)) closeGuide();
    sim_.sprinkle(key);
    return;
  }
  if (S->edge || sim_.giant(key)) {
    if (guideOpen) closeGuide();
    if (S->edge)
      sim_.hydraCall();
    else
      sim_.shadowStart(key);
    return;
  }
  const double g = 0.08 * std::min(W, H);
  // Two statements fix the order of the random draws, which would be unspecified inside one
  // argument list.
  const double dx = rnd(-g, g);
  const double dy = rnd(-g, g);
  const double cx = W / 2 + dx, cy = H / 2 + dy;
  double m = 1;
  // Both branches keep m at 1 or more, so a short body still gets its full radius; anchored
  // species also count their len.
  if (S->anch)
    m = S->bl >= 1 ? std::max(S->bl, S->len) : std::max(S->len, 1.0);
  else
    m = S->bl >= 1 ? S->bl : 1;
  // Half the side of the square that must be free of the guide, in points: r = 10, m = 2 and z = 2
  // give (34 + 70) * 2 = 208.
  const double C = (S->r * 1.7 * m + 70) * z;
  if (guideOpen && intersects(panelFrame, cx * z - C, cy * z - C, 2 * C, 2 * C)) closeGuide();
  sim_.dropIn(key, cx, cy, 1.5, 0.04);
}

GuideImage ChromeState::thumbOf(const Canvas& cv) {
  LayerRaster raster(192, 192, 2);
  const auto& layers = cv.layers();
  const auto& modes = cv.modes();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].size() < 3) continue;
    // Modes are used only when there is an entry for each layer; otherwise indexing them could run
    // past the end.
    const bool hasRuns = modes.size() >= layers.size();
    addThumbLayer(raster, layers[i].data(), layers[i].size(), hasRuns ? modes[i].data() : nullptr,
                  hasRuns ? modes[i].size() : 0);
  }
  GuideImage img;
  img.width = raster.width();
  img.height = raster.height();
  img.rgba = CairoImage::straightRgba(raster.pixels(), img.width, img.height, raster.stride());
  return img;
}

void ChromeState::makeThumb(const std::string& key) {
  // An existing thumbnail is kept. The catalogue check also guarantees that critterFor returns a
  // critter, which is dereferenced below without another test.
  if (thumbs.contains(key) || !sim_.find(key)) return;
  std::optional<GuideCritter> critter = critterFor(key);
  thumbPainter_.paintGuide(*critter, 3, 96, 96, 2, sim_.foc);
  thumbs[key] = thumbOf(thumbPainter_.ctx);
  // Comes after thumbOf, which still reads the painted layers.
  thumbPainter_.ctx.resetFrame();
}

// ---- Settings and names ----

void ChromeState::set(const std::function<void(VelmSettings&)>& change) {
  // The change is made on a copy so that one that alters nothing can be told apart and does not
  // reach onSettings.
  VelmSettings copy = settings;
  change(copy);
  if (copy == settings) return;
  settings = copy;
  onSettings(copy);
}

void ChromeState::toggleNames() {
  names = !names;
  onNames(names);
}

}  // namespace velm
