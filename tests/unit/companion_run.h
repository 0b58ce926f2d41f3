// Runs a built program as a user would from a script: answers piped in,
// output and status collected, in a directory of its own.
#pragma once

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/unit/file_bytes.h"

namespace companion_test {

struct run_result {
  int status;
  std::string out;
  std::string err;
};

inline std::string binary_dir() {
  const char* dir = std::getenv("NEB_BINARY_DIR");
  return dir != nullptr ? dir : NEB_BINARY_DIR;
}

inline std::string make_temp_dir() {
  char name[] = "/tmp/neb-companion.XXXXXX";
  const char* made = mkdtemp(name);
  return made != nullptr ? made : "";
}

inline void remove_dir(const std::string& dir) {
  std::error_code ignored;  // a folder left behind in /tmp costs nothing
  if (dir.rfind("/tmp/neb-companion.", 0) == 0) std::filesystem::remove_all(dir, ignored);
}

using file_bytes::read_file;
using file_bytes::write_file;

inline bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Runs `program` (a name in the build directory) in `dir` with `input` on
// standard input; `env` is put before the command ("NAME=value ...").
inline run_result run_program(const std::string& program, const std::string& dir,
                              const std::string& input, const std::string& env = "") {
  const std::string io = dir + ".io";
  std::filesystem::create_directories(io);
  write_file(io + "/in", input);
  const std::string command = "cd '" + dir + "' && env " + env + " '" + binary_dir() + "/" +
                              program + "' < '" + io + "/in' > '" + io + "/out' 2> '" + io +
                              "/err'";
  const int raw = std::system(command.c_str());
  run_result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(io + "/out"),
                    read_file(io + "/err")};
  std::error_code ignored;
  std::filesystem::remove_all(io, ignored);
  return result;
}

// How many times `part` occurs in `text`.
inline int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace companion_test
