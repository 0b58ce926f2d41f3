// DOS function 05h: the printer is a file that is appended to, or a command
// that reads the printed bytes on its standard input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

std::FILE* printer = nullptr;
int printer_is_pipe = 0;
int printer_failed = 0;  // no printer could be opened: bytes are dropped
// Bytes were lost on the way to the printer (it could not be opened, a full
// disk, a printer command that ended: SIGPIPE is ignored), until told.
int bytes_lost = 0;

void open_printer() {
  const char* setting = std::getenv("NEB_PRINTER");
  std::string target = setting != nullptr && *setting != '\0' ? setting : "neb.prn";
  if (target[0] == '|') {
    std::fflush(nullptr);
    printer = popen(target.c_str() + 1, "w");
    printer_is_pipe = 1;
  } else {
    // A printer file made here holds the text: it is no wider than the file
    // edited.  A device (a printer's own) is appended to as any file.
    const int fd = open_for_appending(target.c_str());
    printer = fd >= 0 ? fdopen(fd, "ab") : nullptr;
    if (fd >= 0 && printer == nullptr) close(fd);
    printer_is_pipe = 0;
  }
  if (printer == nullptr) printer_failed = 1;
}

void note_failure(int failed) {
  if (failed) bytes_lost = 1;
}

}  // namespace

void printer_putc(uint8_t ch) {
  if (printer == nullptr && !printer_failed) open_printer();
  if (printer != nullptr) note_failure(std::putc(ch, printer) == EOF);
  else bytes_lost = 1;
}

void flush_printer() {
  if (printer != nullptr) note_failure(std::fflush(printer) != 0);
}

int printer_take_failure() {
  flush_printer();
  const int lost = bytes_lost;
  bytes_lost = 0;
  return lost;
}

void close_printer() {
  bytes_lost = 0;
  if (printer == nullptr) {
    printer_failed = 0;
    return;
  }
  if (printer_is_pipe) pclose(printer);
  else std::fclose(printer);
  printer = nullptr;
  printer_failed = 0;
}

}  // namespace platform
