// Small helpers for the platform tests: a scratch directory and keys fed
// through a pipe.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "tests/unit/file_bytes.h"

namespace platform_test {

// A fresh directory under /tmp, removed with its contents at the end.
struct scratch_dir {
  std::string path;
  scratch_dir() {
    char name[] = "/tmp/neb-platform-XXXXXX";
    path = mkdtemp(name);
  }
  ~scratch_dir() {
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
    }
  }
  std::string at(const std::string& name) const { return path + "/" + name; }
};

using file_bytes::read_file;
using file_bytes::write_file;

inline bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The keyboard reads from a pipe that holds `bytes`; the writing end stays
// open (so the reader waits for more) unless `close_after` is set.
struct key_pipe {
  int fds[2] = {-1, -1};
  key_pipe(const std::string& bytes, bool close_after, int is_terminal) {
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    send(bytes);
    if (close_after) close_writer();
    platform::set_keyboard_fd(fds[0], is_terminal);
  }
  void send(const std::string& bytes) {
    if (!bytes.empty() && write(fds[1], bytes.data(), bytes.size()) != ssize_t(bytes.size()))
      throw std::runtime_error("write");
  }
  void close_writer() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  ~key_pipe() {
    close_writer();
    close(fds[0]);
    platform::set_keyboard_fd(-1, 0);
  }
};

// Thrown by the early-end handler of the tests, so that a test sees the end
// without the process going.
struct ended_early {
  std::string why;
};
[[noreturn]] inline void throw_early_end(const char* why) { throw ended_early{why}; }

}  // namespace platform_test
