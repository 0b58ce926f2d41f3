// What the system says about a file before and after an edit: why it cannot
// be opened or written, and the numbered names that keep an edit's text
// after a signal ended it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// The directory part of a path: "." for a bare name, "/" for a name at the
// root.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The digits after `prefix` in `entry`, as a number; 0 when the rest is not
// all digits (or too long to be one of ours).
long number_after(const char* entry, const std::string& prefix) {
  if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return 0;
  const char* digits = entry + prefix.size();
  size_t n = std::strlen(digits);
  if (n == 0 || n > 6 || std::strspn(digits, "0123456789") != n) return 0;
  return std::strtol(digits, nullptr, 10);
}

std::string error_text(int error) {
  return error == not_regular_error ? "not a regular file" : std::strerror(error);
}

}  // namespace

int dos_open_refused(const char* name, std::string& why) {
  int error = errno;
  std::string path = dos_path(name);
  if ((error == ENOENT || error == ENOTDIR) && !path.empty() && path.back() != '/') {
    // No such file: it may be made, if its directory is there.  A link
    // that leads nowhere would make its target: the target's directory
    // must be there.
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      const std::string target = dos_link_target(name);
      if (target.empty()) {
        why = std::strerror(ELOOP);
        return 1;
      }
      path = target;
    }
    std::string dir = directory_of(path);
    struct stat info;
    if (stat(dir.c_str(), &info) != 0) {
      why = dir + ": " + std::strerror(errno);
      return 2;
    }
    if (S_ISDIR(info.st_mode)) return 0;
    why = dir + ": " + std::strerror(ENOTDIR);
    return 2;
  }
  why = error_text(error);
  return 1;
}

int dos_is_special(const char* name) {
  struct stat info;
  std::string path = dos_path(name);
  return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

int dos_may_write(const char* name, std::string& why) {
  std::string path = dos_path(name);
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    why = error_text(S_ISDIR(info.st_mode) ? EISDIR : not_regular_error);
    return 0;
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return 1;
  why = std::strerror(errno);
  return 0;
}

std::string dos_error_text() { return error_text(errno); }

dos_error dos_extended_error() {
  switch (errno) {
    case EBUSY: return dos_error::sharing;
    case EEXIST: return dos_error::file_exists;
    case EXDEV: return dos_error::not_same_device;
    case ENOSPC:
    case EDQUOT: return dos_error::disk_full;
    case EIO: return dos_error::write_fault;
    default: return dos_error::other;
  }
}

long dos_last_number(const char* stem) {
  std::string path = dos_path(stem);
  size_t slash = path.rfind('/');
  std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(directory_of(path).c_str());
  if (dir == nullptr || prefix.empty()) {
    if (dir != nullptr) closedir(dir);
    return 0;
  }
  long last = 0;
  while (struct dirent* entry = readdir(dir)) {
    long n = number_after(entry->d_name, prefix);
    if (n > last) last = n;
  }
  closedir(dir);
  return last;
}

std::string dos_last_numbered(const char* stem) {
  long last = dos_last_number(stem);
  return last > 0 ? std::string(stem) + std::to_string(last) : "";
}

int dos_rename_numbered(const char* from, const char* stem, std::string& made) {
  // Numbered on from the highest number there, so that the last file made
  // is always the one with the highest number.
  for (long n = dos_last_number(stem) + 1; n <= 9999; ++n) {
    std::string name = std::string(stem) + std::to_string(n);
    if (dos_rename(from, name.c_str())) {
      made = name;
      return 1;
    }
    // dos_rename never replaces a file: a name in use is passed over.
    if (errno != EEXIST) return 0;
  }
  return 0;
}


int dos_same_contents(const char* a, const char* b) {
  dos_file* one = dos_open(a);
  dos_file* two = dos_open(b);
  int same = one != nullptr && two != nullptr;
  static uint8_t block_a[1 << 16], block_b[1 << 16];
  while (same) {
    size_t n = dos_read_block(one, block_a, sizeof block_a);
    size_t m = dos_read_block(two, block_b, sizeof block_b);
    if (n != m || std::memcmp(block_a, block_b, n) != 0) same = 0;
    if (n == 0) break;
  }
  if (dos_read_failed(one) || dos_read_failed(two)) same = 0;
  dos_release(one);
  dos_release(two);
  return same;
}

}  // namespace platform
