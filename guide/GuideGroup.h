// One heading of the field guide's list and the species keys under it, in list order.
#pragma once

#include <string>
#include <vector>

namespace velm {

struct GuideGroup {
  std::string name;
  std::vector<std::string> keys;

  const std::string& id() const { return name; }
};

}  // namespace velm
