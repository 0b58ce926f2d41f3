// Shared by the fuzz targets: a scratch directory as the current directory
// for the files a target writes, and an early end (the keys ran out, a
// question nobody answers) that comes back to the target as an exception
// instead of ending the process.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace fuzz_support {

// Made once per process, in memory where the system has it, and removed at
// the exit.  The name is kept in a plain array, which outlives the handler.
inline char scratch_name[64];
inline const std::string& scratch() {
  static const std::string dir = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::snprintf(scratch_name, sizeof scratch_name, "%s/neb-fuzz-XXXXXX", base);
    if (mkdtemp(scratch_name) == nullptr) std::abort();
    std::filesystem::current_path(scratch_name);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::current_path("/", ignored);
      std::filesystem::remove_all(scratch_name, ignored);
    });
    return std::string(scratch_name);
  }();
  return dir;
}

// Every file of the scratch directory removed, so that each input starts
// from an empty one.
inline void clear_scratch() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

inline void write_bytes(const char* name, const uint8_t* data, size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += size_t(n);
  }
  close(fd);
}

struct ended_early {};
[[noreturn]] inline void throw_early_end(const char*) { throw ended_early{}; }

// A fault the target found: the sanitizers and libFuzzer report it with
// the input that showed it.
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) std::abort(); \
  } while (0)

}  // namespace fuzz_support
