// A folder of the running test's own under the system's temporary folder, named by a prefix, the process
// and the test, so tests running side by side never share one. It is returned empty (whatever an earlier
// run left there is removed) and not yet made; the fixture removes it when done.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velm::test {

inline std::filesystem::path freshTestDir(const std::string& prefix) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + std::to_string(getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  return dir;
}

}  // namespace velm::test
