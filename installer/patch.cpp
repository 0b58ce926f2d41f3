// Patching the editor's executable: a byte-by-byte copy to a temporary file
// on the same drive with the installer's record behind the marker, then the
// temporary file in the executable's place.
#include <cstdio>
#include <string>

#include "config/record/console.h"
#include "installer/installer.h"
#include "platform/platform.h"

namespace installer {

char editor_path[10] = "A:NEB.EXE";
char temp_path[12] = "A:TEMP1.$$$";
int patched = 0;

namespace {

// The copy's streams.  A failed read or write must never let a short copy
// replace the executable, so both are watched.
struct copy_streams {
  platform::dos_file* in;
  platform::dos_file* out;
  int write_failed;
};

int read_byte(copy_streams& s) { return platform::dos_read_byte(s.in); }

void write_byte(copy_streams& s, int byte) {
  const uint8_t b = static_cast<uint8_t>(byte);
  if (!platform::dos_write(s.out, &b, 1)) s.write_failed = 1;
}

int copy_streams_with_record(copy_streams& s, const uint8_t* record) {
  int found = 0;
  for (;;) {
    int ch = read_byte(s);
    if (ch < 0) return found;
    write_byte(s, ch);
    if (ch != '#') continue;
    int hashes = 1;
    while (hashes < 5) {
      ch = read_byte(s);
      if (ch < 0) return found;
      write_byte(s, ch);
      if (ch != '#') break;
      ++hashes;
    }
    if (hashes < 5) continue;
    ch = read_byte(s);
    if (ch < 0) return found;
    write_byte(s, ch);
    if (ch != ':') continue;
    for (int i = 0; i < config::record_size; ++i) {
      if (read_byte(s) < 0) return found;
      write_byte(s, record[i]);
    }
    found = 1;
  }
}

void print_with_name(const char* text, const char* path, const char* tail) {
  config::print_text(text);
  config::print_text(platform::shown_safely(path).c_str());
  config::print_line(tail);
}

void show_not_a_proper_version() {
  config::print_line("*********  ERROR ********");
  config::print_line("The file just checked was not a proper version of the program!");
  config::print_line("Please check that your are using a valid copy of the");
  config::print_line("program file supplied with this initialization program!");
  config::print_line("Unable to make patch, aborting");
}

}  // namespace

[[noreturn]] void abort_installation() { platform::exit_program(999); }

int copy_with_record(platform::dos_file* in, platform::dos_file* out, const uint8_t* record,
                     int& write_failed) {
  copy_streams s{in, out, 0};
  const int found = copy_streams_with_record(s, record);
  write_failed = s.write_failed;
  return found;
}

namespace {

// The copy of the executable named by `path` to the temporary file, with
// the record behind the marker.  Every failure ends the program, leaving
// the executable as it was.
void copy_to_temp(const char* path, const std::string& editor_file, const std::string& temp_file) {
  platform::dos_file* in = editor_file.empty() ? nullptr : platform::dos_open(editor_file.c_str());
  if (in == nullptr) {
    print_with_name("Unable to find file to patch: ", path, ".  Aborting to operating system.");
    abort_installation();
  }
  platform::dos_file* out = temp_file.empty() ? nullptr : platform::dos_create_private(temp_file.c_str());
  if (out == nullptr) {
    platform::dos_release(in);
    print_with_name("Unable to create new file, aborting: ", temp_path, "");
    abort_installation();
  }

  int write_failed = 0;
  patched = copy_with_record(in, out, config::record_bytes(), write_failed);
  const int read_failed = platform::dos_read_failed(in);
  platform::dos_release(in);
  if (!platform::dos_close(out)) write_failed = 1;

  // A copy that is not complete must not take the executable's place.
  if (read_failed) {
    print_with_name("Unable to read file to patch, aborting: ", path, "");
    abort_installation();
  }
  if (write_failed) {
    print_with_name("Unable to write new file, aborting: ", temp_path, "");
    abort_installation();
  }
  if (!patched) {
    show_not_a_proper_version();
    abort_installation();
  }
}

}  // namespace

void patch_editor_file(char* path) {
  print_with_name("Patching ", path, "");
  path[0] = temp_path[0];
  patched = 0;

  const std::string editor_file = drive_file_path(path);
  const std::string temp_file = drive_file_path(temp_path);
  copy_to_temp(path, editor_file, temp_file);

  // The replacement must still run: it gets the executable's permissions.
  platform::take_permissions(temp_file.c_str(), editor_file.c_str());
  platform::dos_delete(editor_file.c_str());
  path[0] = temp_path[0];
  if (!platform::dos_rename(temp_file.c_str(), editor_file.c_str())) {
    config::print_line("Unable to rename temporary patch file");
    abort_installation();
  }
}

void reset_installer_state() {
  editor_path[0] = 'A';
  temp_path[0] = 'A';
  patched = 0;
  config::reset_config_state();
}

}  // namespace installer
