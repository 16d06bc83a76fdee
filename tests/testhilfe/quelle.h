// An input source over given bytes, read as a program reads its standard input or a file.
#pragma once

#include <string>
#include <string_view>

#include "konsole/eingabe.h"

// The bytes sit in an anonymous file in memory, so a text of any length is read to its end (a pipe
// would block its writer beyond its buffer of about 64 KiB).
class Quelle {
 public:
  // `textdatei` as for Eingabe: carriage returns dropped, end at Ctrl-Z.
  explicit Quelle(std::string_view bytes, bool textdatei = false);
  ~Quelle();
  Quelle(const Quelle&) = delete;
  Quelle& operator=(const Quelle&) = delete;

  Eingabe& operator*() { return eingabe_; }
  Eingabe* operator->() { return &eingabe_; }
  // Everything not yet consumed, read character by character.
  std::string rest();

 private:
  int fd_;
  Eingabe eingabe_;
};
