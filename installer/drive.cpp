// DOS drive letters on this system: each drive is a directory.
#include <strings.h>

#include <string>

#include "installer/installer.h"
#include "platform/platform.h"

namespace installer {

namespace {

// The editor's DOS name; its file here may be spelt in any case, and the
// executable itself is simply "neb".
constexpr const char* editor_file = "NEB.EXE";
constexpr const char* editor_executable = "neb";

std::string drive_directory(char letter) {
  const std::string variable = std::string("NEB_DRIVE_") + letter;
  const char* directory = platform::environment_value(variable.c_str());
  return directory != nullptr && *directory != '\0' ? directory : ".";
}

std::string editor_file_in(const std::string& directory) {
  const std::string found = platform::file_in_any_case(directory, editor_file);
  if (!found.empty()) return found;
  return directory + "/" + editor_executable;
}

}  // namespace

std::string drive_file_path(const char* dos_name) {
  const char letter = dos_name[0];
  if (letter < 'A' || letter > 'Z' || dos_name[1] != ':') return "";
  const std::string directory = drive_directory(letter);
  const char* name = dos_name + 2;
  if (strcasecmp(name, editor_file) == 0) return editor_file_in(directory);
  return directory + "/" + name;
}

}  // namespace installer
