// The stage slide: now and then the whole view glides a little, as if the slide were nudged.
#pragma once

namespace velm {

struct Slide {
  double rest = 60;  // seconds until the next slide
  double t = 0;      // seconds into the current slide
  double d = 1;      // duration of the current slide
  double D = 0;      // distance of the current slide
  double ang = 0;    // direction of the current slide
  bool on = false;   // a slide is running
};

}  // namespace velm
