// Injected failures of file operations, so that tests can show what happens
// when a disk fills up or a rename is refused.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Operations of each kind still to go before the one that fails; 0 = none.
int writes_to_fail_at = 0;
int closes_to_fail_at = 0;
int renames_to_fail_at = 0;
int links_to_fail_at = 0;
int syncs_to_fail_at = 0;
int locks_to_fail_at = 0;
int chowns_to_fail_at = 0;
int copies_to_fail_at = 0;
int kills_at = 0;
// Why the failing rename fails: EACCES, or EBUSY (a mount point) or EXDEV
// (another file system).
int rename_error = EACCES;
std::string open_suffix;

// 1 when this operation is the one to fail: errno then tells why, as the
// system would.
int fails_now(int& left, int error) {
  if (!test_hooks || left == 0 || --left != 0) return 0;
  errno = error;
  return 1;
}

}  // namespace

void fail_nth_write(int n) { writes_to_fail_at = n > 0 ? n : 0; }
void fail_nth_close(int n) { closes_to_fail_at = n > 0 ? n : 0; }
void fail_nth_rename(int n) { fail_nth_rename_with(n, EACCES); }
void fail_nth_rename_with(int n, int error) {
  renames_to_fail_at = n > 0 ? n : 0;
  rename_error = error;
}
void kill_in_nth_copy(int n) { kills_at = n > 0 ? n : 0; }
void fail_nth_link(int n) { links_to_fail_at = n > 0 ? n : 0; }
void fail_nth_sync(int n) { syncs_to_fail_at = n > 0 ? n : 0; }
void fail_nth_lock(int n) { locks_to_fail_at = n > 0 ? n : 0; }
void fail_nth_chown(int n) { chowns_to_fail_at = n > 0 ? n : 0; }
void fail_nth_copy(int n) { copies_to_fail_at = n > 0 ? n : 0; }
void fail_open_of(const char* suffix) { open_suffix = suffix != nullptr ? suffix : ""; }

void clear_faults() {
  writes_to_fail_at = closes_to_fail_at = renames_to_fail_at = links_to_fail_at = 0;
  syncs_to_fail_at = locks_to_fail_at = chowns_to_fail_at = copies_to_fail_at = kills_at = 0;
  rename_error = EACCES;
  open_suffix.clear();
}

int fault_on_write() { return fails_now(writes_to_fail_at, ENOSPC); }

int fault_on_close() { return fails_now(closes_to_fail_at, ENOSPC); }

int fault_on_rename() { return fails_now(renames_to_fail_at, rename_error); }

// EPERM: as on a file system without second names.
int fault_on_link() { return fails_now(links_to_fail_at, EPERM); }

// EIO: the disk did not take the data.
int fault_on_sync() { return fails_now(syncs_to_fail_at, EIO); }

// EWOULDBLOCK: another running program holds the file.
int fault_on_lock() { return fails_now(locks_to_fail_at, EWOULDBLOCK); }

// EPERM: as for a user who may not give a file away.
int fault_on_chown() { return fails_now(chowns_to_fail_at, EPERM); }

// ENOSPC: the disk filled up part of the way through the copy.
int fault_on_copy() { return fails_now(copies_to_fail_at, ENOSPC); }

int kill_in_copy() { return kills_at != 0 && --kills_at == 0; }

int fault_on_open(const char* name) {
  if (!test_hooks || open_suffix.empty() || name == nullptr) return 0;
  size_t length = std::strlen(name);
  if (length < open_suffix.size() ||
      std::strcmp(name + length - open_suffix.size(), open_suffix.c_str()) != 0)
    return 0;
  errno = EACCES;
  return 1;
}

// "write:3,close:1,rename:1,link:1,sync:1,lock:1,chown:1,copy:1,open:.$$1": items separated by commas, each a kind
// and its argument; "busy:1" and "xdev:1" fail a rename with EBUSY or EXDEV,
// "kill:1" kills the process half-way through a copy.  Items of an unknown kind or without a number are ignored.
void set_faults_from_text(const char* text) {
  if (text == nullptr) return;
  std::string all = text;
  size_t at = 0;
  while (at <= all.size()) {
    size_t comma = all.find(',', at);
    if (comma == std::string::npos) comma = all.size();
    std::string item = all.substr(at, comma - at);
    size_t colon = item.find(':');
    if (colon != std::string::npos) {
      std::string kind = item.substr(0, colon);
      std::string value = item.substr(colon + 1);
      int n = std::atoi(value.c_str());
      if (kind == "write") fail_nth_write(n);
      else if (kind == "close") fail_nth_close(n);
      else if (kind == "rename") fail_nth_rename(n);
      else if (kind == "busy") fail_nth_rename_with(n, EBUSY);
      else if (kind == "xdev") fail_nth_rename_with(n, EXDEV);
      else if (kind == "kill") kill_in_nth_copy(n);
      else if (kind == "link") fail_nth_link(n);
      else if (kind == "sync") fail_nth_sync(n);
      else if (kind == "lock") fail_nth_lock(n);
      else if (kind == "chown") fail_nth_chown(n);
      else if (kind == "copy") fail_nth_copy(n);
      else if (kind == "open") fail_open_of(value.c_str());
    }
    at = comma + 1;
  }
}

}  // namespace platform
