// Points waiting for the ambient current: a loop over many elements queues each element's point with
// add(), and the queue answers in groups of four (see WaveLanes), calling done(id, x, y, z, u, v) for
// every point in the order the points came, with the current (u, v) there. finish() answers what is
// left; it must be called before the loop's results are read.
#pragma once

#include <array>
#include <cstddef>

#include "sim/WaterState.h"
#include "sim/step/WaveLanes.h"

namespace velm {

template <class Done>
class WaveQueue {
 public:
  WaveQueue(const std::array<WaterWave, 3>& k, double tt, Done& done) : k_(k), tt_(tt), done_(done) {}
  WaveQueue(const WaveQueue&) = delete;
  WaveQueue& operator=(const WaveQueue&) = delete;

  void add(std::size_t id, double x, double y, double z) {
    lanes_.x[n_] = x;
    lanes_.y[n_] = y;
    lanes_.z[n_] = z;
    ids_[n_] = id;
    if (++n_ == WaveLanes::kWidth) answer();
  }

  void finish() {
    if (n_ == 0) return;
    for (int i = n_; i < WaveLanes::kWidth; ++i) lanes_.x[i] = lanes_.y[i] = lanes_.z[i] = 0;
    answer();
  }

 private:
  void answer() {
    waveLanes(k_, tt_, lanes_);
    const int n = n_;
    n_ = 0;
    for (int i = 0; i < n; ++i)
      done_(ids_[i], lanes_.x[i], lanes_.y[i], lanes_.z[i], lanes_.u[i], lanes_.v[i]);
  }

  const std::array<WaterWave, 3>& k_;
  double tt_;
  Done& done_;
  WaveLanes lanes_{};
  std::array<std::size_t, WaveLanes::kWidth> ids_{};
  int n_ = 0;
};

}  // namespace velm
