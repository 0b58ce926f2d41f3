// DOS files: binary, nothing translated, over the POSIX calls with a large
// buffer of their own, so that copying a big file byte by byte runs close to
// the speed of the disk.  Every write and every close is checked, so a full
// disk is noticed before a work file could replace anything.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

constexpr size_t file_buffer_size = 1 << 18;
// Reads of at least this many bytes bypass the file's buffer when it holds
// nothing; writes of as many go out directly after what it holds.
constexpr size_t direct_size = 1 << 16;

std::string dos_path(const char* name) {
  std::string path = name != nullptr ? name : "";
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  return path;
}

namespace {

// writing: 0 for reading, 1 to create or truncate, 2 to create a file that
// must not exist yet.
dos_file* open_file(const char* name, int writing) {
  if (name == nullptr || fault_on_open(name)) return nullptr;
  std::string path = dos_path(name);
  if (path.empty()) return nullptr;
  int flags = writing == 2 ? O_WRONLY | O_CREAT | O_EXCL : writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
  int fd;
  do fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  // A directory opens for reading on Linux but is no file to DOS.
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return new dos_file{fd, writing != 0, 0, 0, new uint8_t[file_buffer_size], 0, 0};
}

// Hands the held bytes to the system; 0 (and the file marked incomplete) when
// not all of them could be written.
int flush_held(dos_file* file) {
  size_t done = 0;
  while (done < file->next) {
    ssize_t n = write(file->fd, file->buffer + done, file->next - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file->write_failed = 1;
      file->next = 0;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  file->next = 0;
  return 1;
}

}  // namespace

dos_file* dos_open(const char* name) { return open_file(name, 0); }
dos_file* dos_create(const char* name) { return open_file(name, 1); }

int dos_refill(dos_file* file) {
  if (file == nullptr || file->writing || file->read_failed) return -1;
  ssize_t n;
  do n = read(file->fd, file->buffer, file_buffer_size);
  while (n < 0 && errno == EINTR);
  if (n < 0) file->read_failed = 1;
  if (n <= 0) {
    file->next = file->end = 0;
    return -1;
  }
  file->next = 1;
  file->end = static_cast<size_t>(n);
  return file->buffer[0];
}

int dos_state(dos_file* file, dos_file_state& state) {
  struct stat info;
  // Only a regular file has a size that tells how much it holds.
  if (file == nullptr || fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  off_t at = lseek(file->fd, 0, SEEK_CUR);
  if (at < 0) return 0;
  state.size = int64_t(info.st_size);
  state.changed_ns = int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec);
  state.read_to = int64_t(at);
  return 1;
}

size_t dos_read_block(dos_file* file, uint8_t* out, size_t max) {
  size_t got = 0;
  while (got < max) {
    if (file == nullptr) break;
    if (file->next == file->end) {
      // A large request with nothing held goes straight into the caller's
      // bytes, saving a copy through the file's own buffer.
      if (max - got >= direct_size) {
        if (file->writing || file->read_failed) break;
        ssize_t n;
        do n = read(file->fd, out + got, max - got);
        while (n < 0 && errno == EINTR);
        if (n < 0) file->read_failed = 1;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        continue;
      }
      if (dos_refill(file) < 0) break;
      --file->next;  // the refill handed out its first byte; it is copied below
    }
    size_t n = file->end - file->next;
    if (n > max - got) n = max - got;
    std::memcpy(out + got, file->buffer + file->next, n);
    file->next += n;
    got += n;
  }
  return got;
}

int dos_read_failed(dos_file* file) { return file != nullptr && file->read_failed; }

dos_file* dos_create_beside(const char* name, std::string& made) {
  for (int n = 0; n < 100; ++n) {
    std::string temp = std::string(name) + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
    dos_file* file = open_file(temp.c_str(), 2);
    if (file != nullptr) {
      made = temp;
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

int dos_write(dos_file* file, const uint8_t* bytes, size_t count) {
  if (file == nullptr || !file->writing) return 0;
  if (fault_on_write()) {
    file->write_failed = 1;
    return 0;
  }
  if (count >= direct_size) {
    // A large block goes out directly, after what is held.
    if (!flush_held(file)) return 0;
    size_t done = 0;
    while (done < count) {
      ssize_t n = write(file->fd, bytes + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        file->write_failed = 1;
        return 0;
      }
      done += static_cast<size_t>(n);
    }
    return 1;
  }
  if (file->next + count > file_buffer_size && !flush_held(file)) return 0;
  std::memcpy(file->buffer + file->next, bytes, count);
  file->next += count;
  return 1;
}

uint8_t* dos_write_room(dos_file* file, size_t& room) {
  room = 0;
  if (file == nullptr || !file->writing || file->write_failed) return nullptr;
  if (file->next == file_buffer_size && !flush_held(file)) return nullptr;
  room = file_buffer_size - file->next;
  return file->buffer + file->next;
}

int dos_commit(dos_file* file, size_t count) {
  if (file == nullptr || !file->writing || file->write_failed) return 0;
  if (fault_on_write()) {
    file->write_failed = 1;
    return 0;
  }
  if (count > file_buffer_size - file->next) return 0;
  file->next += count;
  return 1;
}

int dos_close(dos_file* file) {
  if (file == nullptr) return 0;
  int ok = 1;
  if (file->writing) {
    if (!flush_held(file)) ok = 0;
    if (file->write_failed) ok = 0;
  }
  // On some file systems a write error shows only here.
  if (close(file->fd) != 0) ok = 0;
  if (fault_on_close()) ok = 0;
  delete[] file->buffer;
  delete file;
  return ok;
}

void dos_release(dos_file* file) {
  if (file != nullptr) (void)dos_close(file);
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

int dos_link(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || fault_on_link()) return 0;
  std::string old_path = dos_path(from);
  std::string new_path = dos_path(to);
  return !old_path.empty() && !new_path.empty() && link(old_path.c_str(), new_path.c_str()) == 0;
}

int dos_replace(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || fault_on_rename()) return 0;
  std::string old_path = dos_path(from);
  std::string new_path = dos_path(to);
  if (old_path.empty() || new_path.empty()) return 0;
  struct stat info;
  if (stat(new_path.c_str(), &info) == 0) chmod(old_path.c_str(), info.st_mode & 07777);
  // The two names change places in one step, and the old file's name is then
  // let go.  A plain rename over the file would do the same, but makes some
  // file systems write the whole new file out at once.
  if (renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(old_path.c_str());
    return 1;
  }
  return std::rename(old_path.c_str(), new_path.c_str()) == 0;
}

}  // namespace platform
