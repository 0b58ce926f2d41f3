// What a program on a pseudo-terminal wrote, read from its master side.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace pty_output {

// Reads from `master` into `output` until `text` appears in it or `ms`
// milliseconds have passed; 1 when it appeared.  The end of the program's
// output ends the wait too.
inline bool read_until(int master, std::string& output, const std::string& text, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (output.find(text) == std::string::npos) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                       .count());
    if (left <= 0) return false;
    pollfd wait = {master, POLLIN, 0};
    if (poll(&wait, 1, left) <= 0) continue;
    char bytes[4096];
    ssize_t n = read(master, bytes, sizeof bytes);
    if (n <= 0) return output.find(text) != std::string::npos;
    output.append(bytes, size_t(n));
  }
  return true;
}

}  // namespace pty_output
