#include "testhilfe/dateien.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

std::string lies_datei(const fs::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream text;
  text << ein.rdbuf();
  return text.str();
}

void schreibe_datei(const fs::path& pfad, std::string_view inhalt) {
  std::ofstream aus(pfad, std::ios::binary);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
  EXPECT_TRUE(aus.flush()) << "cannot write " << pfad;
}

namespace {

// SUITE.TEST of the running test, with the slashes of parameterised names replaced.
std::string testname() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "ausserhalb";
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

}  // namespace

Testordner::Testordner()
    : pfad_(fs::path(testing::TempDir()) / ("nn_" + std::to_string(getpid())) / testname()) {
  fs::remove_all(pfad_);
  fs::create_directories(pfad_);
}

Testordner::~Testordner() {
  if (testing::Test::HasFailure()) return;
  std::error_code unbeachtet;  // what cannot be removed stays
  fs::remove_all(pfad_, unbeachtet);
  // The process folder goes with its last test folder.
  fs::remove(pfad_.parent_path(), unbeachtet);
}
