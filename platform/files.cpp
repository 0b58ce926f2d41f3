// DOS files over buffered stdio: binary, nothing translated, every write and
// every close checked, so a full disk is noticed before a work file could
// replace anything.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

// Large buffers keep copying a big file through byte by byte close to the
// speed of the disk.
constexpr size_t file_buffer_size = 1 << 16;

struct dos_file {
  std::FILE* stream;
  int write_failed;
  int read_failed;
};

std::string dos_path(const char* name) {
  std::string path = name != nullptr ? name : "";
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  return path;
}

namespace {

dos_file* open_stream(const char* name, const char* mode) {
  if (name == nullptr || fault_on_open(name)) return nullptr;
  std::string path = dos_path(name);
  if (path.empty()) return nullptr;
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) return nullptr;
  // A directory opens for reading on Linux but is no file to DOS.
  struct stat info;
  if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IOFBF, file_buffer_size);
  return new dos_file{stream, 0, 0};
}

}  // namespace

dos_file* dos_open(const char* name) { return open_stream(name, "rb"); }
dos_file* dos_create(const char* name) { return open_stream(name, "wb"); }

int dos_read_byte(dos_file* file) {
  if (file == nullptr) return -1;
  int ch = getc_unlocked(file->stream);
  if (ch == EOF) {
    if (std::ferror(file->stream)) file->read_failed = 1;
    return -1;
  }
  return ch;
}

int dos_read_failed(dos_file* file) { return file != nullptr && file->read_failed; }

int dos_write(dos_file* file, const uint8_t* bytes, size_t count) {
  if (file == nullptr) return 0;
  if (fault_on_write()) {
    file->write_failed = 1;
    return 0;
  }
  if (count == 0) return 1;
  if (fwrite_unlocked(bytes, 1, count, file->stream) != count) {
    file->write_failed = 1;
    return 0;
  }
  return 1;
}

int dos_close(dos_file* file) {
  if (file == nullptr) return 0;
  int ok = !file->write_failed;
  if (std::fflush(file->stream) != 0 || std::ferror(file->stream)) ok = 0;
  if (std::fclose(file->stream) != 0) ok = 0;
  if (fault_on_close()) ok = 0;
  delete file;
  return ok;
}

int dos_delete(const char* name) {
  if (name == nullptr) return 0;
  std::string path = dos_path(name);
  return !path.empty() && unlink(path.c_str()) == 0;
}

int dos_rename(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || fault_on_rename()) return 0;
  std::string old_path = dos_path(from);
  std::string new_path = dos_path(to);
  if (old_path.empty() || new_path.empty()) return 0;
  if (renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) == 0)
    return 1;
  if (errno != EINVAL && errno != ENOSYS) return 0;
  // A file system without the no-replace form: the same rule, checked first.
  struct stat info;
  if (lstat(new_path.c_str(), &info) == 0) {
    errno = EEXIST;
    return 0;
  }
  return std::rename(old_path.c_str(), new_path.c_str()) == 0;
}

}  // namespace platform
