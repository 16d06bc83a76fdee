#include "testhilfe/quelle.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// An anonymous file holding `bytes`, positioned at its start.
int speicherdatei(std::string_view bytes) {
  int fd = memfd_create("quelle", MFD_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "memfd_create");
  for (std::size_t geschrieben = 0; geschrieben < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + geschrieben, bytes.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int fehlernummer = n < 0 ? errno : EIO;
      close(fd);
      throw std::system_error(fehlernummer, std::generic_category(), "write");
    }
    geschrieben += static_cast<std::size_t>(n);
  }
  if (lseek(fd, 0, SEEK_SET) != 0) {
    int fehlernummer = errno;
    close(fd);
    throw std::system_error(fehlernummer, std::generic_category(), "lseek");
  }
  return fd;
}

}  // namespace

Quelle::Quelle(std::string_view bytes, bool textdatei)
    : fd_(speicherdatei(bytes)), eingabe_(fd_, textdatei) {}

// Eingabe leaves its descriptor to its owner and does not touch it when destroyed.
Quelle::~Quelle() { close(fd_); }

std::string Quelle::rest() {
  std::string text;
  for (char c; eingabe_.lies_c(c);) text.push_back(c);
  return text;
}
