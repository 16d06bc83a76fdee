/*
 * Parses a description file line by line into a map of keys to values, and reads the build's list
 * of programs. The constructor does all the parsing and stops at the first line it cannot accept,
 * leaving a message in fehler_ and the keys read so far in werte_. pflicht looks at that message
 * before the map, while wahlweise looks at the map alone, so only pflicht tells a broken file from
 * an absent key.
 */
#include "testhilfe/beschreibung.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

std::vector<std::string> programme_des_baus() {
  std::ifstream liste(PROGRAMMLISTE);
  if (!liste) std::cerr << "cannot read the build's list of programs " << PROGRAMMLISTE << "\n";
  std::vector<std::string> programme;
  for (std::string zeile; std::getline(liste, zeile);) {
    if (!zeile.empty()) programme.push_back(zeile);
  }
  return programme;
}

namespace {

// Searches from both ends. In a text of blanks only, the two searches pass each other, anfang is
// not before ende, and the result is empty.
std::string ohne_leerraum(const std::string& text) {
  const auto leer = [](unsigned char c) { return std::isspace(c) != 0; };
  auto anfang = std::find_if_not(text.begin(), text.end(), leer);
  auto ende = std::find_if_not(text.rbegin(), text.rend(), leer).base();
  return anfang < ende ? std::string(anfang, ende) : std::string();
}

// A block's lines without the empty lines after its last one, each ended by a line end.
std::string block_ende(std::vector<std::string> zeilen) {
  while (!zeilen.empty() && zeilen.back().empty()) zeilen.pop_back();
  std::string wert;
  for (const std::string& zeile : zeilen) wert += zeile + "\n";
  return wert;
}

}  // namespace

Beschreibung::Beschreibung(const fs::path& pfad) : pfad_(pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) {
    fehler_ = pfad.string() + " is missing";
    return;
  }
  // The key cannot contain a colon, so the first one ends it and later ones belong to the value:
  // "a: b:c" gives "a" and "b:c".
  static const std::regex schluessel_zeile("^([A-Za-z0-9_.-]+):(.*)$");
  std::optional<std::string> block;  // the key whose block is being read
  std::vector<std::string> blockzeilen;
  std::istringstream text(std::string(std::istreambuf_iterator<char>(datei), {}) + "\n");
  int nummer = 0;
  for (std::string zeile; std::getline(text, zeile);) {
    ++nummer;
    // Done before the tests for emptiness, so that a blank line ending in CR LF counts as empty.
    if (zeile.ends_with('\r')) zeile.pop_back();
    // Tested before comments: inside a block "  # x" is text, while a '#' in the first column ends
    // the block.
    if (block && (zeile.starts_with("  ") || zeile.empty())) {
      blockzeilen.push_back(zeile.empty() ? "" : zeile.substr(2));
      continue;
    }
    if (block) werte_[*block] = block_ende(std::move(blockzeilen));
    block.reset();
    // The vector was moved from, so it is emptied explicitly before the next block uses it.
    blockzeilen.clear();
    if (zeile.empty() || zeile.starts_with('#')) continue;
    std::smatch treffer;
    const std::string ort = pfad.string() + ":" + std::to_string(nummer) + ": ";
    if (!std::regex_match(zeile, treffer, schluessel_zeile)) {
      fehler_ = ort + "expected 'key: value', a comment or a block line indented by two blanks, not '" +
                zeile + "'";
      return;
    }
    const std::string schluessel = treffer[1], wert = ohne_leerraum(treffer[2]);
    if (werte_.contains(schluessel)) {
      fehler_ = ort + "the key '" + schluessel + "' stands twice";
      return;
    }
    if (wert.empty()) {
      werte_[schluessel] = "";
      block = schluessel;
    } else {
      werte_[schluessel] = wert;
    }
  }
  // A block that reaches the end of the file has no following line to store it.
  if (block) werte_[*block] = block_ende(std::move(blockzeilen));
}

Beschreibung Beschreibung::des_programms(const std::string& programm) {
  return Beschreibung(fs::path(PROGRAMMORDNER) / programm / "programm.txt");
}

// `wert` is written on success only.
testing::AssertionResult Beschreibung::pflicht(const std::string& schluessel, const std::string& wozu,
                                               std::string* wert) const {
  if (!fehler_.empty()) return testing::AssertionFailure() << fehler_;
  const auto eintrag = werte_.find(schluessel);
  if (eintrag == werte_.end() || eintrag->second.empty()) {
    return testing::AssertionFailure() << pfad_.string() << " has no '" << schluessel << "': " << wozu;
  }
  *wert = eintrag->second;
  return testing::AssertionSuccess();
}

std::optional<std::string> Beschreibung::wahlweise(const std::string& schluessel) const {
  const auto eintrag = werte_.find(schluessel);
  if (eintrag == werte_.end() || eintrag->second.empty()) return std::nullopt;
  return eintrag->second;
}
