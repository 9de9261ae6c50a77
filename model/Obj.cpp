#include "model/Obj.h"

#include <string>

#include "model/Fatal.h"

namespace velm {

const Spec& Obj::spec() const {
  if (!d) fatal("organism \"" + type + "\" (kind \"" + std::string(name(kind)) + "\") has no species record");
  return *d;
}

}  // namespace velm
