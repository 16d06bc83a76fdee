// Fuzz input as a readable file descriptor, read in blocks as a real file would be.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class Speicherdatei {
 public:
  Speicherdatei(const std::uint8_t* daten, std::size_t laenge) : fd_(memfd_create("fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
    for (std::size_t geschrieben = 0; geschrieben < laenge;) {
      ssize_t n = write(fd_, daten + geschrieben, laenge - geschrieben);
      if (n <= 0) std::abort();
      geschrieben += std::size_t(n);
    }
    lseek(fd_, 0, SEEK_SET);
  }
  ~Speicherdatei() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};
