// The tadpole school that now and then passes through the pond.
#pragma once

#include <string>
#include <vector>

namespace velm {

struct Tadpole {
  std::string style{};  // "darter", "bobber" or "cruiser"
  double sc = 1;        // size factor
  double x = 0, y = 0;  // body origin
  double a = 0;         // heading
  double a0 = 0;        // base heading
  double dir = 1;       // +1 entered at the left, -1 at the right
};

struct TadState {
  bool on = false;    // the school is here, or one of its vortices still lives
  bool body = false;  // at least one tadpole is in the list
  std::vector<Tadpole> list{};
  double next = 90;  // seconds until the next automatic school
};

}  // namespace velm
