// The console reads against a plain model of them that sees the whole text at once: the reader fills
// its buffer block by block, so every read must give the same result and leave the same rest wherever
// a block ends.
//
// Input: byte 0 chooses text mode (bit 0) and the number of operations (bits 1 to 5); that many bytes
// follow, each choosing a read; the rest is the text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "konsole/eingabe.h"
#include "speicherdatei.h"

namespace {

bool leer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// What a text-mode read leaves of the bytes: CR LF as LF, nothing from a Ctrl-Z on.
std::string als_text(std::string bytes) {
  std::string text;
  for (std::size_t k = 0; k < bytes.size() && bytes[k] != 26; ++k) {
    if (bytes[k] != '\r' || k + 1 == bytes.size() || bytes[k + 1] != '\n') text.push_back(bytes[k]);
  }
  return text;
}

struct Modell {
  std::string text;
  std::size_t pos = 0;
  void weiss_ueberspringen() {
    while (pos < text.size() && leer(text[pos])) ++pos;
  }
  std::string wort() const {
    std::size_t ende = pos;
    while (ende < text.size() && !leer(text[ende])) ++ende;
    return text.substr(pos, ende - pos);
  }
  // How much of `wort` a read consumes: all of it from the console; from a text file, whose reader
  // stops at a refusal, no more than the longest word.
  std::size_t verbraucht(const std::string& wort, bool textdatei) const {
    return textdatei ? std::min(wort.size(), Eingabe::kLaengstesWort) : wort.size();
  }
};

void pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  if (laenge < 1) return 0;
  const bool textdatei = daten[0] & 1;
  const std::size_t operationen = std::min<std::size_t>((daten[0] >> 1) & 31, laenge - 1);
  const std::uint8_t* wahl = daten + 1;
  const std::uint8_t* inhalt = daten + 1 + operationen;
  const std::size_t inhalt_laenge = laenge - 1 - operationen;

  Speicherdatei datei(inhalt, inhalt_laenge);
  Eingabe eingabe(datei.fd(), textdatei);
  Modell modell;
  modell.text = std::string(reinterpret_cast<const char*>(inhalt), inhalt_laenge);
  if (textdatei) modell.text = als_text(modell.text);

  for (std::size_t k = 0; k < operationen; ++k) {
    switch (wahl[k] % 8) {
      case 0: {
        std::int16_t wert = 4711;
        const Antwort antwort = eingabe.lies_ganz(wert);
        modell.weiss_ueberspringen();
        const std::string wort = modell.wort();
        modell.pos += modell.verbraucht(wort, textdatei);
        if (wort.empty()) {
          pruefe(antwort == Antwort::ende && wert == 4711);
          break;
        }
        // An optional sign, then at least one digit and nothing else, within 16 bits.
        const std::size_t ziffern_ab = wort[0] == '+' || wort[0] == '-' ? 1 : 0;
        bool zahl = wort.size() > ziffern_ab && wort.size() <= Eingabe::kLaengstesWort;
        for (std::size_t i = ziffern_ab; zahl && i < wort.size(); ++i)
          zahl = wort[i] >= '0' && wort[i] <= '9';
        const long soll = zahl ? std::strtol(wort.c_str(), nullptr, 10) : 0;
        zahl = zahl && soll >= -32768 && soll <= 32767;
        pruefe(antwort == (zahl ? Antwort::gut : Antwort::falsch));
        pruefe(wert == (zahl ? soll : 4711));
        break;
      }
      case 1: {
        float wert = 47.11f;
        const Antwort antwort = eingabe.lies_reell(wert);
        modell.weiss_ueberspringen();
        const std::string wort = modell.wort();
        modell.pos += modell.verbraucht(wort, textdatei);
        if (wort.empty()) {
          pruefe(antwort == Antwort::ende && wert == 47.11f);
          break;
        }
        char* ende = nullptr;
        const float soll = std::strtof(wort.c_str(), &ende);
        const bool zahl = wort.size() <= Eingabe::kLaengstesWort && ende == wort.c_str() + wort.size();
        pruefe(antwort == (zahl ? Antwort::gut : Antwort::falsch));
        if (zahl) {
          pruefe(std::memcmp(&wert, &soll, sizeof wert) == 0 || (std::isnan(wert) && std::isnan(soll)));
        } else {
          pruefe(wert == 47.11f);
        }
        break;
      }
      case 2: {
        std::string wort = "alt";
        bool gelesen = eingabe.lies_s(wort);
        modell.weiss_ueberspringen();
        std::string soll = modell.wort();
        modell.pos += modell.verbraucht(soll, textdatei);
        pruefe(gelesen == !soll.empty());
        pruefe(wort == (gelesen ? soll.substr(0, Eingabe::kLaengstesWort) : std::string("alt")));
        break;
      }
      case 3: {
        char c = '#';
        bool gelesen = eingabe.lies_c(c);
        pruefe(gelesen == (modell.pos < modell.text.size()));
        if (gelesen) pruefe(c == modell.text[modell.pos++]);
        break;
      }
      case 4: {
        eingabe.zeile_verwerfen();
        std::size_t ende = modell.text.find('\n', modell.pos);
        modell.pos = ende == std::string::npos ? modell.text.size() : ende + 1;
        break;
      }
      case 5: {
        // The rest of a menu word typed whole after its letter, in capitals or not.
        const std::string rest = "peichern";
        const bool passt = eingabe.wortanfang_verwerfen(rest.c_str());
        std::string wort = modell.wort();
        for (char& c : wort) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        pruefe(passt == rest.starts_with(wort));
        if (passt) modell.pos += wort.size();
        break;
      }
      case 6: {
        // The rest of an unknown word at the menu.
        eingabe.wortrest_verwerfen();
        modell.pos += modell.wort().size();
        break;
      }
      case 7: {
        // The answers typed ahead of a refused operation; the line end stays.
        eingabe.zeilenrest_verwerfen();
        std::size_t ende = modell.text.find('\n', modell.pos);
        modell.pos = ende == std::string::npos ? modell.text.size() : ende;
        break;
      }
    }
    pruefe(eingabe.ist_zu_ende() == (modell.pos >= modell.text.size()));
  }
  return 0;
}
