// Velmora's entry point: one application delegate runs the start-up and the frame loop.
#include "app/AppDelegate.h"

int main() {
  velm::AppDelegate delegate;
  return delegate.run();
}
