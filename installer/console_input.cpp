// The installer's replies: whole lines of standard input.  On a terminal the
// line is edited and echoed by the terminal itself, and CONTROL-C is the
// system's own break, which ends the installer as its banner says.
#include <cstdio>

#include "installer/installer.h"
#include "platform/platform.h"

namespace installer {

void read_reply(char* buf, int n) {
  int count = 0;
  int ended_line = 0;
  std::fflush(stdout);
  while (count < n - 1) {
    const int ch = std::getchar();
    if (ch == EOF) break;
    if (ch == '\n') {
      ended_line = 1;
      break;
    }
    buf[count++] = static_cast<char>(ch);
  }
  if (count > 0 && buf[count - 1] == '\r' && ended_line) --count;
  buf[count] = '\0';
  if (count == 0 && !ended_line && std::feof(stdin)) {
    std::fprintf(stderr, "\nneb_ptch: the input ended before the question was answered; "
                         "nothing has been changed\n");
    abort_installation();
  }
}

}  // namespace installer
