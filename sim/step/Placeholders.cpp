// Inert stand-ins for the surroundings that are still being written: no visitor comes, the water stands
// still and no effect runs. Each definition leaves this file when its real one lands.
#include <cmath>

#include "sim/VelmSim.h"

namespace velm {

void VelmSim::fishStart(std::string_view) {}
void VelmSim::fishUpdate(double) {}
VelmSim::FlowW VelmSim::fishFlow(double, double) const { return {}; }
void VelmSim::stirMove(double, double, double) {}
void VelmSim::stirEnd() {}
void VelmSim::tadStart() {}
void VelmSim::tadUpdate(double) {}
VelmSim::Flow VelmSim::tadFlow(double, double) const { return {}; }
VelmSim::Flow VelmSim::waterAt(double, double, double) const { return {}; }
VelmSim::Flow VelmSim::sceneFlow(double, double, double) const { return {}; }
void VelmSim::waterUpdate(double) {}
double VelmSim::jsMod(double a, double b) { return std::fmod(a, b); }
void VelmSim::sloshStart() {}
void VelmSim::bubbleStart() {}
void VelmSim::rainStart() {}
void VelmSim::efxStart(std::string_view) {}
void VelmSim::efxUpdate(double) {}
VelmSim::Flow VelmSim::efxFlow(double, double, double) const { return {}; }
double VelmSim::sloshD(double) const { return 0; }
double VelmSim::sloshF(double) const { return 0; }
void VelmSim::shadowStart(std::string_view) {}
void VelmSim::shadowUpdate(double) {}
void VelmSim::snowUpdate(double) {}
void VelmSim::sceneryPhase(double) {}
void VelmSim::massStep(Obj&, double, List&) {}
void VelmSim::mucusStep(Obj&, double) {}
void VelmSim::bubbleStep(Obj&, double) {}

}  // namespace velm
