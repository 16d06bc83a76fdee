// The build's list of programs and each program's description file programme/NAME/programm.txt, read
// in the format of tools/beschreibung.py: "# comment", "key: value", or "key:" with a block of lines
// indented by two blanks below it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The programs of the build, one a line in the build's programme.txt, written when it is configured.
// Empty, with a message on standard error, when the list cannot be read: the parameterised suites over
// it then fail as uninstantiated.
std::vector<std::string> programme_des_baus();

// A description file: its keys with their values (a block's value is its lines, each ended by a line
// end), or what keeps it from being read.
class Beschreibung {
 public:
  explicit Beschreibung(const std::filesystem::path& pfad);
  // programme/PROGRAMM/programm.txt.
  static Beschreibung des_programms(const std::string& programm);

  // Success with the value of `schluessel` in `wert`, or a failure that names the file, the key and
  // what it is for (`wozu`); also when the file is missing or breaks the format.
  testing::AssertionResult pflicht(const std::string& schluessel, const std::string& wozu,
                                   std::string* wert) const;
  // The value of a key that may be left out.
  std::optional<std::string> wahlweise(const std::string& schluessel) const;

 private:
  std::filesystem::path pfad_;
  std::map<std::string, std::string> werte_;
  std::string fehler_;  // empty when the file was read whole
};
