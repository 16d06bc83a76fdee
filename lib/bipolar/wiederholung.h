// Notices when a deterministic recall comes back to a state it has already held, which proves that it
// would go on for ever. The state after pass 1, 2, 4, 8, ... is kept and every later pass is compared
// with the newest one kept; a cycle of any length is found within about twice its length after it
// begins, in constant memory.
#pragma once

#include <algorithm>
#include <cstdint>

template <int KAPAZITAET>
class Wiederholung {
 public:
  // The state after pass number `durchlauf` (1, 2, ...): true when it equals a state kept from an
  // earlier pass.
  bool schon_gesehen(long durchlauf, const std::int16_t* zustand, int laenge) {
    bool gleich = durchlauf > 1 && std::equal(zustand, zustand + laenge, gespeichert_);
    if ((durchlauf & (durchlauf - 1)) == 0) std::copy(zustand, zustand + laenge, gespeichert_);
    return gleich;
  }

 private:
  std::int16_t gespeichert_[KAPAZITAET] = {};
};

inline constexpr const char* kWiederholungMeldung =
    "\nAbbruch: der Abruf wiederholt sich, ohne zur Ruhe zu kommen.\n";

// Under 16-bit wrap-around a recall can run through astronomically many states before one repeats
// (about 2^(n/2) passes at n units). A recall that has not settled after this many passes stops:
// recalls of stored patterns settle within a handful, and the output up to it stays short.
inline constexpr long kHoechsteDurchlaeufe = 100;
inline constexpr const char* kGrenzeMeldung =
    "\nAbbruch: der Abruf ist nach 100 Durchlaeufen nicht zur Ruhe gekommen.\n";
