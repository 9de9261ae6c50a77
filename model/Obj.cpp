/*
 * Keeps the fatal path of spec() out of line, so Obj.h needn't include Fatal.h.
 */
#include "model/Obj.h"

#include <string>

#include "model/Fatal.h"

namespace velm {

void Obj::noSpec() const {
  fatal("organism \"" + type + "\" (kind \"" + std::string(name(kind)) + "\") has no species record");
}

}  // namespace velm
