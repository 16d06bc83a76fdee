// Files and folders of a test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string lies_datei(const std::filesystem::path& pfad);

// Writes `inhalt` byte for byte to `pfad`, replacing what was there.
void schreibe_datei(const std::filesystem::path& pfad, std::string_view inhalt);

// A folder of the running test: TempDir()/nn_PID/SUITE.TEST, since test processes run side by side and
// one process may run several tests. Created empty; removed at the end unless the test has failed, so
// that its files can be looked at.
class Testordner {
 public:
  Testordner();
  ~Testordner();
  Testordner(const Testordner&) = delete;
  Testordner& operator=(const Testordner&) = delete;

  const std::filesystem::path& pfad() const { return pfad_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return pfad_ / name; }

 private:
  std::filesystem::path pfad_;
};
