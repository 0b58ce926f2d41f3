// DOS files: binary, nothing translated, over the POSIX calls with a large
// buffer of their own, so that copying a big file byte by byte runs close to
// the speed of the disk.  Every write and every close is checked, so a full
// disk is noticed before a work file could replace anything.
#include <fcntl.h>
#include <sys/file.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The file whose permission bits and group the files made from its text
// take (the starting file of an edit), once one is set.
struct creation_model {
  int set;
  mode_t mode;
  gid_t group;
};
creation_model model = {0, 0, 0};

// The permission bits a new file is created with, from its first byte: no
// wider than the model's, and, until the file has the model's group, its
// group no better off than every other user.
mode_t narrow_mode(mode_t mode);
mode_t new_file_mode() { return model.set ? narrow_mode(model.mode & 0666) : 0666; }

// The bits a copy of a file of mode `mode` is created with: no wider than
// the file's, and its group no better off than every other user until the
// copy has the file's group.
mode_t narrow_mode(mode_t mode) {
  const mode_t others_as_group = (mode & 07) << 3;
  return (mode & 0606) | (mode & 060 & others_as_group);
}

// A copy of this process's held output: after the model when there is one.
mode_t held_copy_mode(const struct stat& held) { return model.set ? new_file_mode() : held.st_mode & 0777; }

// A file just created by this process gets the model's group where this
// user may give it, and then the model's permission bits for that group.
void give_new_file_group(int fd) {
  if (!model.set) return;
  struct stat info;
  if (fstat(fd, &info) != 0) return;
  if (info.st_gid != model.group && (fault_on_chown() || fchown(fd, uid_t(-1), model.group) != 0)) return;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, model.mode & 0666 & ~mask);
}

// writing: 0 for reading, 1 to create or truncate, 2 to create a file that
// must not exist yet.
dos_file* open_file(const char* name, int writing) {
  if (name == nullptr || fault_on_open(name)) return nullptr;
  std::string path = dos_path(name);
  if (path.empty()) return nullptr;
  // A FIFO, a device or a socket is no file to DOS: it is refused before it
  // is opened (opening a FIFO waits for its other end; a device may act on
  // an open) and again after the open, in case the name was changed
  // meanwhile, so that it is never read, truncated or written.  The open
  // itself never waits.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    errno = not_regular_error;
    return nullptr;
  }
  int fd = -1, created = 0;
  if (writing) {
    // Created new where it can be, so that a new file is known as this
    // process's own and takes the model's group.
    do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, new_file_mode());
    while (fd < 0 && errno == EINTR);
    created = fd >= 0;
    if (fd < 0 && writing == 1 && errno == EEXIST) {
      do fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
      while (fd < 0 && errno == EINTR);
    }
  } else {
    do fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) return nullptr;
  // A directory opens for reading on Linux but is no file to DOS.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : not_regular_error;
    close(fd);
    errno = error;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (created) give_new_file_group(fd);
  return new dos_file{fd, writing != 0, 0, 0, new uint8_t[file_buffer_size], 0, 0, 0, 0};
}

// Hands the held bytes to the system; 0 (and the file marked incomplete) when
// not all of them could be written.
// Bytes written between two starts of their way to the disk.
constexpr int64_t start_disk_every = int64_t(8) << 20;

// Writes count bytes; 0 (and the file marked incomplete) when not all of
// them could be written.  Every few megabytes the bytes written so far are
// started towards the disk, so that the flush at the end (which alone makes
// the file safe) finds little left to do and the disk works while the
// file is still being written.  Only a start: whether it succeeds is the
// flush's to say.
int write_all(dos_file* file, const uint8_t* bytes, size_t count) {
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
  file->written += int64_t(count);
  if (file->written - file->started >= start_disk_every) {
#if defined(__linux__)
    (void)sync_file_range(file->fd, file->started, file->written - file->started, SYNC_FILE_RANGE_WRITE);
#endif
    file->started = file->written;
  }
  return 1;
}

int flush_held(dos_file* file) {
  const int ok = write_all(file, file->buffer, file->next);
  file->next = 0;
  return ok;
}

// The files this process holds: created new by dos_create_new, each locked
// through a descriptor of its own for as long as the process holds it, so
// that another edit never takes over a name that a running edit writes to.
struct held_file {
  int fd;  // open for reading and writing, so its bytes can be had again
  dev_t device;
  ino_t inode;
  std::string path;  // the name it was created under
};
std::vector<held_file> held;

int same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry of the file the path names, or held.end().
std::vector<held_file>::iterator held_entry(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return held.end();
  for (auto it = held.begin(); it != held.end(); ++it)
    if (it->device == info.st_dev && it->inode == info.st_ino) return it;
  return held.end();
}

void let_go(std::vector<held_file>::iterator entry) {
  if (entry == held.end()) return;
  close(entry->fd);
  held.erase(entry);
}

// Takes the lock of a file just created as `path`; 1 when it is held and
// still the file under that name.  0 (errno EBUSY) when another program
// took it meanwhile: it had found the name and made it its own.
int lock_new_file(int fd, const std::string& path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A file system without locks keeps the old rule: the name is used.
    if (errno != EWOULDBLOCK) return 1;
    errno = EBUSY;
    return 0;
  }
  // Between the creation and the lock another edit may have taken the new,
  // still unlocked file for a stale one and removed it (ESTALE: try again).
  struct stat mine, named;
  if (fstat(fd, &mine) != 0 || lstat(path.c_str(), &named) != 0 || !same_file(mine, named)) {
    errno = ESTALE;
    return 0;
  }
  return 1;
}

// A file already under `path`: 1 when it was left by a program that no
// longer holds it and has been removed, 0 (errno EBUSY) when a running
// program holds it, 0 with the system's reason when it cannot be removed.
int remove_unheld(const std::string& path) {
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return 1;
    // A link or a file that cannot be read cannot be held by an edit: it
    // is deleted as any old file of that name is.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    errno = EBUSY;
    return 0;
  }
  // Removed while its lock is ours, and only if it is still the file under
  // the name: no other edit can have made the name its own meanwhile.
  struct stat mine, named;
  int ok = 1;
  if (fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 && same_file(mine, named))
    ok = unlink(path.c_str()) == 0 || errno == ENOENT;
  int error = errno;
  close(fd);
  errno = error;
  return ok;
}

}  // namespace

void release_held_files() {
  for (held_file& entry : held) close(entry.fd);
  held.clear();
}

dos_file* dos_create_new(const char* name) {
  if (name == nullptr || fault_on_open(name)) return nullptr;
  std::string path = dos_path(name);
  if (path.empty()) return nullptr;
  // A file of this name that this process holds is superseded: it goes.
  auto own = held_entry(path);
  if (own != held.end()) {
    unlink(path.c_str());
    let_go(own);
  }
  // As if another running program held a file of this name.
  if (fault_on_lock()) {
    errno = EBUSY;
    return nullptr;
  }
  for (int tries = 0; tries < 8; ++tries) {
    int fd;
    do fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode());
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno != EEXIST || !remove_unheld(path)) return nullptr;
      continue;
    }
    give_new_file_group(fd);
    struct stat info;
    int lock = -1;
    if (!lock_new_file(fd, path) || fstat(fd, &info) != 0 ||
        (lock = fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0) {
      int error = errno;
      close(fd);
      if (error == ESTALE) continue;
      errno = error;
      return nullptr;
    }
    // An older file this process held under the name is gone from it.
    for (auto it = held.begin(); it != held.end();)
      if (it->path == path) {
        close(it->fd);
        it = held.erase(it);
      } else {
        ++it;
      }
    held.push_back(held_file{lock, info.st_dev, info.st_ino, path});
    return new dos_file{fd, 1, 0, 0, new uint8_t[file_buffer_size], 0, 0, 0, 0};
  }
  errno = EBUSY;
  return nullptr;
}

int open_for_appending(const char* name) {
  std::string path = dos_path(name);
  if (path.empty()) return -1;
  // A new file is made after the model, as every file made from the text.
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode());
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    give_new_file_group(fd);
    return fd;
  }
  if (errno != EEXIST) return -1;
  // A FIFO without a reader fails instead of waiting for one.
  do fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

dos_file* dos_open(const char* name) { return open_file(name, 0); }
dos_file* dos_create(const char* name) { return open_file(name, 1); }

void dos_set_new_file_model(const char* name) {
  struct stat info;
  std::string path = dos_path(name);
  if (name == nullptr || stat(path.c_str(), &info) != 0) {
    model = {0, 0, 0};
    return;
  }
  model = {1, info.st_mode & 07777, info.st_gid};
}

dos_file* dos_create_private(const char* name) {
  if (name == nullptr || fault_on_open(name)) return nullptr;
  std::string path = dos_path(name);
  if (path.empty()) return nullptr;
  // An older file of the name goes first: a link is removed itself, so
  // nothing it points to is written.
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
      errno = not_regular_error;
      return nullptr;
    }
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return nullptr;
  }
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  return new dos_file{fd, 1, 0, 0, new uint8_t[file_buffer_size], 0, 0, 0, 0};
}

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
  file->read_to += n;
  file->next = 1;
  file->end = static_cast<size_t>(n);
  return file->buffer[0];
}

int dos_state(dos_file* file, dos_file_state& state) {
  struct stat info;
  // Only a regular file has a size that tells how much it holds.
  if (file == nullptr || fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  state.size = int64_t(info.st_size);
  state.changed_ns = int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec);
  // Every read of the file goes through this layer from its start, so the
  // file stands where the reads have brought it.
  state.read_to = file->read_to;
  return 1;
}

size_t dos_read_at(dos_file* file, int64_t offset, uint8_t* out, size_t max) {
  if (file == nullptr || file->writing || offset < 0) return 0;
  ssize_t n;
  do n = pread(file->fd, out, max, off_t(offset));
  while (n < 0 && errno == EINTR);
  return n > 0 ? size_t(n) : 0;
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
        file->read_to += n;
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
    return flush_held(file) && write_all(file, bytes, count);
  }
  if (file->next + count > file_buffer_size && !flush_held(file)) return 0;
  std::memcpy(file->buffer + file->next, bytes, count);
  file->next += count;
  return 1;
}

int dos_file_in_memory(const dos_file* file) {
#if defined(__linux__)
  struct statfs info;
  if (file == nullptr || fstatfs(file->fd, &info) != 0) return 0;
  return info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC;
#else
  (void)file;
  return 0;
#endif
}

int64_t dos_write_offset(const dos_file* file) {
  return file == nullptr || !file->writing ? 0 : file->written + int64_t(file->next);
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
  if (path.empty()) return 0;
  auto own = held_entry(path);
  if (unlink(path.c_str()) != 0) return 0;
  let_go(own);
  return 1;
}

int dos_delete_in_background(const char* name) {
  if (name == nullptr) return 0;
  std::string path = dos_path(name);
  // A file this process holds is let go, as dos_delete does.
  if (path.empty() || held_entry(path) != held.end()) return dos_delete(name);
  // Open, the file's bytes outlive its name; they are freed when the last
  // descriptor of them closes, which a grandchild does once this process
  // and the child between have closed theirs (the pipe's end tells it).
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return dos_delete(name);
  if (unlink(path.c_str()) != 0) {
    close(fd);
    return 0;
  }
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) {
    close(fd);
    return 1;
  }
  pid_t child = fork();
  if (child == 0) {
    // Nothing else of this process's stays open in the child, and so in the
    // grandchild: no lock of a held file, no terminal.  Closed before the
    // grandchild is made, so that once this child has ended (which the
    // editor waits for) no copy of a lock is left: the next edit of the
    // same file, however soon, finds it free.
    const unsigned keep_low = unsigned(fd < done[0] ? fd : done[0]);
    const unsigned keep_high = unsigned(fd < done[0] ? done[0] : fd);
    if (keep_low > 0) close_range(0, keep_low - 1, 0);
    if (keep_high > keep_low + 1) close_range(keep_low + 1, keep_high - 1, 0);
    close_range(keep_high + 1, ~0u, 0);
    if (fork() == 0) {
      char byte;
      while (read(done[0], &byte, 1) < 0 && errno == EINTR) {
      }
      close(fd);
    }
    _exit(0);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(fd);
  close(done[1]);
  close(done[0]);
  return 1;
}

int dos_rename(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || fault_on_rename()) return 0;
  std::string old_path = dos_path(from);
  std::string new_path = dos_path(to);
  if (old_path.empty() || new_path.empty()) return 0;
  // A held file is let go once it has its new name.
  auto own = held_entry(old_path);
  if (renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) == 0) {
    let_go(own);
    return 1;
  }
  if (errno != EINVAL && errno != ENOSYS) return 0;
  // A file system without the no-replace form: the same rule, checked first.
  struct stat info;
  if (lstat(new_path.c_str(), &info) == 0) {
    errno = EEXIST;
    return 0;
  }
  if (std::rename(old_path.c_str(), new_path.c_str()) != 0) return 0;
  let_go(own);
  return 1;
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
  auto own = held_entry(old_path);
  // The two names change places in one step, and the old file's name is then
  // let go.  A plain rename over the file would do the same, but makes some
  // file systems write the whole new file out at once.
  if (renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(old_path.c_str());
    let_go(own);
    return 1;
  }
  if (std::rename(old_path.c_str(), new_path.c_str()) != 0) return 0;
  let_go(own);
  return 1;
}

namespace {

// Every byte of the held file `from` into the new file `to`, from the start
// of each, whatever either descriptor's position; 1 when all were written.
int copy_held_bytes(int from, int to) {
  std::vector<uint8_t> block(file_buffer_size);
  for (off_t at = 0;;) {
    ssize_t n = pread(from, block.data(), block.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = pwrite(to, block.data() + done, size_t(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return 0;
      done += w;
    }
    at += n;
  }
}

}  // namespace

int dos_keep_held(const char* name) {
  if (name == nullptr) return 0;
  std::string path = dos_path(name);
  auto entry = held.begin();
  while (entry != held.end() && entry->path != path) ++entry;
  if (entry == held.end()) return 1;  // not held: nothing to go by
  struct stat named;
  if (lstat(path.c_str(), &named) == 0)
    return named.st_dev == entry->device && named.st_ino == entry->inode;
  if (errno != ENOENT) return 0;
  // Removed by another program: the bytes, still held here, go under the
  // name again, as a new held file.
  struct stat info;
  if (fstat(entry->fd, &info) != 0) return 0;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, held_copy_mode(info));
  if (fd < 0) return 0;
  give_new_file_group(fd);
  int ok = lock_new_file(fd, path) && copy_held_bytes(entry->fd, fd);
  struct stat made;
  if (ok && (fault_on_sync() || fsync(fd) != 0 || fstat(fd, &made) != 0)) ok = 0;
  if (!ok) {
    // Only a copy that is this process's own and whole may stay.
    struct stat now;
    if (fstat(fd, &now) == 0 && lstat(path.c_str(), &named) == 0 && same_file(now, named))
      unlink(path.c_str());
    close(fd);
    return 0;
  }
  close(entry->fd);
  entry->fd = fd;
  entry->device = made.st_dev;
  entry->inode = made.st_ino;
  return 1;
}

int dos_keep_held_numbered(const char* name, const char* stem, std::string& made) {
  if (name == nullptr || stem == nullptr || stem[0] == 0) return 0;
  std::string path = dos_path(name);
  auto entry = held.begin();
  while (entry != held.end() && entry->path != path) ++entry;
  if (entry == held.end()) return 0;
  struct stat info;
  if (fstat(entry->fd, &info) != 0) return 0;
  for (long n = dos_last_number(stem) + 1; n <= 9999; ++n) {
    std::string numbered = std::string(stem) + std::to_string(n);
    std::string numbered_path = dos_path(numbered.c_str());
    int fd;
    do fd = open(numbered_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, held_copy_mode(info));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      // Created new or not at all: a name in use is passed over.
      if (errno == EEXIST) continue;
      return 0;
    }
    give_new_file_group(fd);
    int ok = copy_held_bytes(entry->fd, fd);
    if (ok && (fault_on_sync() || fsync(fd) != 0)) ok = 0;
    int error = errno;
    if (close(fd) != 0) ok = 0;
    if (!ok) {
      // A part of the output must not pass for the whole of it.
      unlink(numbered_path.c_str());
      errno = error;
      return 0;
    }
    made = numbered;
    (void)dos_sync_directory(numbered.c_str());
    return 1;
  }
  errno = EEXIST;
  return 0;
}

int dos_sync(dos_file* file) {
  if (file == nullptr || !file->writing || file->write_failed) return 0;
  if (!flush_held(file)) return 0;
  if (fault_on_sync() || fsync(file->fd) != 0) {
    file->write_failed = 1;
    return 0;
  }
  return 1;
}

int dos_sync_directory(const char* name) {
  if (name == nullptr) return 0;
  std::string path = dos_path(name);
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (fault_on_sync()) return 0;
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

std::string dos_link_target(const char* name) {
  std::string path = dos_path(name);
  // As many links as the system itself would follow.
  for (int hops = 0; hops < 40 && !path.empty(); ++hops) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return "";
    target[n] = 0;
    // A relative target is relative to the link's own directory.
    size_t slash = path.rfind('/');
    if (target[0] == '/' || slash == std::string::npos)
      path = target;
    else
      path = path.substr(0, slash + 1) + target;
  }
  return "";
}

int dos_is_link(const char* name) {
  struct stat info;
  std::string path = dos_path(name);
  return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int dos_name_count(const char* name) {
  struct stat info;
  std::string path = dos_path(name);
  if (path.empty() || stat(path.c_str(), &info) != 0) return 0;
  return info.st_nlink > INT_MAX ? INT_MAX : int(info.st_nlink);
}

int dos_take_owner(const char* file, const char* like) {
  if (file == nullptr || like == nullptr) return 0;
  std::string path = dos_path(file);
  struct stat want, have;
  if (stat(dos_path(like).c_str(), &want) != 0 || stat(path.c_str(), &have) != 0) return 0;
  if (fault_on_chown()) return 0;
  if (have.st_uid == want.st_uid && have.st_gid == want.st_gid) return 1;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  int ok = fchown(fd, want.st_uid, want.st_gid) == 0;
  close(fd);
  return ok;
}

int dos_take_attributes(const char* file, const char* like) {
  if (file == nullptr || like == nullptr) return 0;
  const std::string path = dos_path(file), like_path = dos_path(like);
  ssize_t size = listxattr(like_path.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;  // a file system without them: nothing to keep
  std::vector<char> names(size_t(size) + 1);
  size = listxattr(like_path.c_str(), names.data(), names.size());
  if (size < 0) return 0;
  for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names.data() + at)) + 1) {
    const char* key = names.data() + at;
    ssize_t n = getxattr(like_path.c_str(), key, nullptr, 0);
    if (n < 0) return 0;
    std::vector<char> value(size_t(n) + 1);
    n = getxattr(like_path.c_str(), key, value.data(), value.size());
    if (n < 0 || lsetxattr(path.c_str(), key, value.data(), size_t(n), 0) != 0) return 0;
  }
  return 1;
}

namespace {

// Copies what `in` still holds to `out`; 1 when every byte was written.
// An injected fault stops it half-way, as a disk that fills up would.
int copy_bytes(int in, int out) {
  const int kill = kill_in_copy();
  const int fault = kill || fault_on_copy();
  std::vector<uint8_t> block(file_buffer_size);
  for (;;) {
    ssize_t n;
    do n = read(in, block.data(), block.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) return 0;
    if (n == 0) return !fault;
    if (fault) n = (n + 1) / 2;
    ssize_t done = 0;
    while (done < n) {
      ssize_t w = write(out, block.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return 0;
      done += w;
    }
    if (kill) {
      (void)fsync(out);
      raise(SIGKILL);
    }
    if (fault) {
      errno = ENOSPC;
      return 0;
    }
  }
}

}  // namespace

int dos_copy_file(const char* from, const char* to, copy_into target) {
  const bool in_place = target == copy_into::in_place;
  if (from == nullptr || to == nullptr) return 0;
  std::string in_path = dos_path(from), out_path = dos_path(to);
  if (in_path.empty() || out_path.empty()) return 0;
  // Only regular files are copied, and no open waits (for a FIFO's other
  // end) on the way; O_NONBLOCK changes nothing for a regular file.
  int in = open(in_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return 0;
  struct stat info, out_info;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    errno = not_regular_error;
    return 0;
  }
  int out = in_place ? open(out_path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC)
                     : open(out_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            narrow_mode(info.st_mode & 0777));
  if (out >= 0 && (fstat(out, &out_info) != 0 || !S_ISREG(out_info.st_mode))) {
    close(out);
    out = -1;
    errno = not_regular_error;
  }
  if (out < 0) {
    int error = errno;
    close(in);
    errno = error;
    return 0;
  }
  // A new copy belongs to whom the original belongs, where that may be.
  if (!in_place && fchown(out, info.st_uid, info.st_gid) == 0) fchmod(out, info.st_mode & 07777);
  int ok = copy_bytes(in, out);
  if (ok && (fault_on_sync() || fsync(out) != 0)) ok = 0;
  int error = errno;
  if (close(out) != 0) ok = 0;
  close(in);
  if (!ok) errno = error;
  return ok;
}

}  // namespace platform
