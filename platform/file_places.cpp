// Where the files of an edit may go when they cannot go beside the file: the
// user's private folder; what a name reaches (device and inode), to tell that
// another program put a file of its own under it; a lock on the starting file
// itself; and a move to another file system as a copy put in place.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// A folder of this user's that no one else may write or read: made with
// mode 0700 when it is missing, refused when it is a link or another user's
// or open to others.
int private_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return 0;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  return info.st_uid == geteuid() && (info.st_mode & 0077) == 0;
}

// Every folder of `path` that is missing, made with mode 0700.
int make_folders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
  }
  return 1;
}

// The lock on the starting file, held for the whole edit.
int held_start = -1;

}  // namespace

std::string dos_private_dir(int make) {
  // A relative XDG_STATE_HOME is no valid setting and is passed over.
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state != nullptr && state[0] == '/')
    base = state;
  else if (home != nullptr && home[0] == '/')
    base = std::string(home) + "/.local/state";
  else
    return "";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/neb";
  if (!make) return dir;
  if (!make_folders(base + "/")) return "";
  return private_folder(dir) ? dir : "";
}

std::string dos_absolute(const char* name) {
  std::string path = dos_path(name);
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

int dos_file_id_of(dos_file* file, dos_file_id& id) {
  struct stat info;
  if (file == nullptr || fstat(file->fd, &info) != 0) return 0;
  id = dos_file_id{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
                   int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec)};
  return 1;
}

int dos_name_id(const char* name, dos_file_id& id) {
  struct stat info;
  std::string path = dos_path(name);
  if (path.empty() || lstat(path.c_str(), &info) != 0) return 0;
  id = dos_file_id{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
                   int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec)};
  return 1;
}

int dos_hold_file(const char* name) {
  dos_let_go_file();
  std::string path = dos_path(name);
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  // A file that cannot be opened again cannot be locked: nothing to hold.
  if (fd < 0) return 1;
  if (fault_on_lock() || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int held = errno == EWOULDBLOCK;
    close(fd);
    if (!held) return 1;  // a file system without locks
    errno = EBUSY;
    return 0;
  }
  held_start = fd;
  return 1;
}

void dos_let_go_file() {
  if (held_start >= 0) close(held_start);
  held_start = -1;
}

void dos_make_private(dos_file* file) {
  if (file != nullptr) (void)fchmod(file->fd, 0600);
}

int dos_move_across(const char* from, const char* to, int replace) {
  if (from == nullptr || to == nullptr) return 0;
  std::string made;
  // The copy is made beside its target under a name of its own, so that the
  // target names the old file or the whole new one at every moment.
  dos_file* temp = dos_create_beside(to, made);
  if (temp == nullptr) return 0;
  dos_release(temp);
  (void)unlink(dos_path(made.c_str()).c_str());
  if (!dos_copy_file(from, made.c_str(), copy_into::new_file)) {
    (void)unlink(dos_path(made.c_str()).c_str());
    return 0;
  }
  const std::string made_path = dos_path(made.c_str()), to_path = dos_path(to);
  int ok;
  if (replace) {
    ok = std::rename(made_path.c_str(), to_path.c_str()) == 0;
  } else {
    ok = renameat2(AT_FDCWD, made_path.c_str(), AT_FDCWD, to_path.c_str(), RENAME_NOREPLACE) == 0;
    if (!ok && (errno == EINVAL || errno == ENOSYS)) ok = link(made_path.c_str(), to_path.c_str()) == 0;
  }
  if (!ok) {
    const int error = errno;
    (void)unlink(made_path.c_str());
    errno = error;
    return 0;
  }
  (void)unlink(made_path.c_str());  // left only where a link made the name
  if (!dos_sync_directory(to)) return 0;
  (void)dos_delete(from);
  return 1;
}

}  // namespace platform
