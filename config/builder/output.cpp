// The builder's output file.  The bytes go to a new file beside the one
// named, and that file takes the name only once all 203 of them are written
// and closed: answers that end early, ^C or a full disk leave a file of that
// name as it was, never a short one that the editor would refuse.
#include "config/builder/output.h"

#include <string>

#include "config/record/record.h"
#include "platform/platform.h"

namespace builder {

namespace {

platform::dos_file* output_file = nullptr;
std::string target_name;  // the name asked for
std::string temp_name;    // the file being written
int bytes_written = 0;
int write_failed = 0;

// A name that could not be written in place (a directory, a file this user
// may not write) is refused before anything is written, as it would be if
// the file were created under that name at once.
int may_replace(const char* name) {
  std::string why;
  platform::dos_file* existing = platform::dos_open(name);
  if (existing != nullptr) {
    platform::dos_release(existing);
    return platform::dos_may_write(name, why);
  }
  return platform::dos_open_refused(name, why) == 0;
}

// The file being written is closed; 1 when it holds every byte written.
int close_temp() {
  if (output_file == nullptr) return 0;
  const int closed = platform::dos_close(output_file);
  output_file = nullptr;
  return closed && !write_failed;
}

}  // namespace

int open_output_file(const char* name) {
  bytes_written = 0;
  write_failed = 0;
  if (name == nullptr || name[0] == 0 || !may_replace(name)) return 0;
  output_file = platform::dos_create_beside(name, temp_name);
  if (output_file == nullptr) return 0;
  target_name = name;
  return 1;
}

void write_config_byte(long value) {
  const uint8_t byte = static_cast<uint8_t>(value & 0xFF);
  if (output_file == nullptr) return;
  if (!platform::dos_write(output_file, &byte, 1)) write_failed = 1;
  ++bytes_written;
}

void write_config_bytes(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) write_config_byte(bytes[i]);
}

int finish_output_file() {
  if (output_file == nullptr) return 0;
  const int complete = close_temp() && bytes_written == config::config_file_size;
  if (complete && platform::dos_replace(temp_name.c_str(), target_name.c_str())) return 1;
  platform::dos_delete(temp_name.c_str());
  return 0;
}

void abandon_output_file() {
  if (output_file == nullptr) return;
  close_temp();
  platform::dos_delete(temp_name.c_str());
}

const char* output_file_fate() {
  static std::string text;
  if (target_name.empty()) return "no configuration file was written";
  platform::dos_file* existing = platform::dos_open(target_name.c_str());
  if (existing == nullptr) return "no configuration file was written";
  platform::dos_release(existing);
  text = target_name + " was left as it was";
  return text.c_str();
}


}  // namespace builder
