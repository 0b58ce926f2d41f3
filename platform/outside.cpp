// The system's services that DOS never had, for the layers above: the
// environment, a directory's names, the permission bits of a file.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {

const char* environment_value(const char* name) { return std::getenv(name); }

std::string file_in_any_case(const std::string& directory, const char* name) {
  std::string found;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name) != 0) continue;
    struct stat info;
    const std::string path = directory + "/" + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      found = path;
      break;
    }
  }
  closedir(dir);
  return found;
}

void take_permissions(const char* path, const char* like) {
  struct stat info;
  if (stat(like, &info) == 0) chmod(path, info.st_mode & 07777);
}

}  // namespace platform
