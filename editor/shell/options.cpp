// The command line.  Arguments are handled strictly from left to right, so a
// later option or configuration file overrides what an earlier one set.
#include "editor/shell/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/record/record.h"
#include "editor/files/links.h"
#include "editor/files/names.h"
#include "editor/files/recovery.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/reply.h"
#include "editor/screen/output.h"
#include "editor/screen/screen_size.h"
#include "editor/variants/variant.h"
#include "platform/platform.h"

namespace shell {

using namespace input;

namespace {

constexpr size_t name_max = files::name_max;

int tty_option = 0;  // the -t value, put into force when editing starts

// A line that explains a failure: shown as ever, and on standard error too
// in a run that draws nothing.
void report(const char* text) {
  screen::report_next_line();
  screen::write_line(text);
}

const char* const usage_lines[] = {
    "Usage: neb filename [-b -i -l -o=f -r -s -t -w -# {-z -c=f}]",
    "",
    nullptr,  // " Options: " and the version tag
    "  -[no]b : backup file   -[no]i : autoindent",
    "  -[no]l : make command log file",
    "  -o=outputfile          -r : read only",
    "  -s : big save buff     -[no]w : word processing mode",
    "  -t : tty edit mode     -# : set virtual window lines to #",
    "  -[no]z : use control-z for end of file",
    "  -c=configfile        -c : use /bin/config.neb",
    "",
};

[[noreturn]] void end_program(int status, int reset) {
  if (reset) screen::term_reset();
  platform::exit_program(status);
}

// The usage text as plain lines, for standard output.
void print_usage() {
  for (const char* line : usage_lines) {
    if (line) {
      std::printf("%s\n", line);
    } else {
      std::printf(" Options: %s\n", version_tag);
    }
  }
}

[[noreturn]] void show_usage() {
  for (const char* line : usage_lines) {
    if (line) {
      screen::write_line(line);
    } else {
      screen::write_string(" Options: ");
      screen::write_line(version_tag);
    }
  }
  // Nothing is drawn when standard output is no terminal: the text goes
  // there as plain lines instead.
  if (!platform::output_is_terminal()) print_usage();
  end_program(0, 1);
}

// A one-key yes/no answer: "Y" (either case) is yes, anything else no.
int ask_yes_no() {
  char reply[2] = {0, 0};
  get_reply_upper(reply, 1);
  return reply[0] == 'Y';
}

// A name longer than the longest path the system takes is neither cut short
// (it would name another file) nor copied past its buffer: the edit does not
// start.  Only its beginning is shown.
void copy_name(char* to, const char* from) {
  if (std::strlen(from) > name_max) {
    screen::report_next_line();
    screen::write_string("File name too long (4095 characters at most): ");
    screen::write_chars(reinterpret_cast<const uint8_t*>(from), 30);
    screen::write_line("...");
    end_program(0, 1);
  }
  std::strcpy(to, from);
}

void unknown_switch(char letter) {
  char text[2] = {char(screen::to_lower(uint8_t(letter))), 0};
  screen::report_next_line();
  screen::write_string("Unknown switch -");
  screen::write_string(text);
  screen::write_string(": Ignore and continue? (y/n) ");
  if (!ask_yes_no()) end_program(0, 1);
}

void window_option(const char* digits) {
  long n = 0;
  for (const char* p = digits; *p >= '0' && *p <= '9'; ++p)
    if (n < 100000) n = n * 10 + (*p - '0');
  if (n < 3 || n > config::cfg_screen_lines) {
    report("Invalid window size");
    config::cfg_window_lines = config::cfg_screen_lines;
    return;
  }
  set_window_lines(int16_t(n));
}

void load_configuration(const char* name) {
  char file[name_max + 1];
  copy_name(file, name);
  switch (config::load_config_file(file, log_enabled)) {
    case config::config_loaded: screen::take_screen_size(); break;
    case config::config_not_opened: report("Can't open configuration file."); break;
    case config::config_too_short:
      report("Invalid configuration file, aborting");
      end_program(0, 0);
  }
}

void handle_argument(const char* arg);

// -c alone stands for the built-in default argument; -c=file and -c:file load
// a configuration file at this place among the arguments.
void config_option(const char* rest) {
  if (*rest == '=' || *rest == ':') {
    load_configuration(rest + 1);
    return;
  }
  // Parsed again as if typed; a default that is itself a bare -c would
  // never end, so it is refused.
  static int nested = 0;
  if (nested) {
    unknown_switch('c');
    return;
  }
  char again[sizeof config::cfg_default_c_arg + 1] = {};
  std::memcpy(again, config::cfg_default_c_arg, sizeof config::cfg_default_c_arg);
  nested = 1;
  handle_argument(again);
  nested = 0;
}

void handle_option(const char* arg) {
  int v = 1;
  const char* p = arg + 1;
  if ((p[0] == 'n' || p[0] == 'N') && (p[1] == 'o' || p[1] == 'O')) {
    v = 0;
    p += 2;
  }
  char raw = *p;
  if (raw == 'c') {
    config_option(p + 1);
    return;
  }
  char letter = char(screen::to_lower(uint8_t(raw)));
  if (letter >= '0' && letter <= '9') {
    window_option(p);
    return;
  }
  switch (raw == 'C' ? 0 : letter) {
    case 'r': files::read_only = v; break;
    case 'i': config::cfg_autoindent = int16_t(v); break;
    case 'w': config::cfg_wrap_width = int16_t(v ? 70 : 0); break;
    case 'l': log_enabled = v; break;
    case 'b': files::keep_backup = v; break;
    case 'z': config::cfg_ctrlz_eof = int16_t(v); break;
    case 's': files::read_reserve = uint16_t(v ? 9000 : 3000); break;
    case 't': tty_option = v; break;
    case 'o':
      if (!v) {
        report("Bad -O= switch");
        end_program(0, 0);
      }
      if (p[1] == '=' || p[1] == ':')
        copy_name(files::dest_name, p + 2);
      else
        unknown_switch(letter);
      break;
    default: unknown_switch(raw); break;
  }
}

void handle_argument(const char* arg) {
  if (arg[0] == '-')
    handle_option(arg);
  else
    copy_name(files::orig_name, arg);
}

// A file that is there but cannot be read (a directory, no permission), or a
// new name in a directory that is not there: the system's reason is shown,
// and the offer to create the file is never made, for no new file could
// take that name.  On a terminal another name is asked for; keys from a
// pipe were meant for this file, so they are not read as a name: the run
// ends.
void refuse_input(const char* what, const std::string& why) {
  screen::report_next_line();
  screen::write_string(what);
  screen::write_string(files::orig_name);
  screen::write_string(": ");
  screen::write_line(why.c_str());
  if (!platform::keyboard_is_terminal()) end_program(1, 1);
  files::orig_name[0] = 0;
}

// Asks for the file to edit until one can be opened or created.
void open_input() {
  for (;;) {
    while (files::orig_name[0] == 0) prompt_reply("Edit file? ", files::orig_name, reply_name_max);
    files::in_file = platform::dos_open(files::orig_name);
    if (files::in_file) return;
    std::string why;
    if (int refused = platform::dos_open_refused(files::orig_name, why)) {
      refuse_input(refused == 2 ? "Cannot create " : "Cannot open ", why);
      continue;
    }
    screen::write_string("Create file ");
    screen::write_string(files::orig_name);
    screen::write_string("? (y/n) ");
    if (!ask_yes_no()) {
      files::orig_name[0] = 0;
      continue;
    }
    if (files::dest_name[0] != 0) report("New file, -o= switch ignored");
    files::dest_name[0] = 0;
    files::new_file = 1;
    files::read_only = 0;
    return;
  }
}

void reopen_input() {
  if (files::new_file) {
    files::in_name[0] = 0;
    files::orig_name[0] = 0;
    return;
  }
  platform::dos_release(files::in_file);
  files::in_file = platform::dos_open(files::in_name);
  if (!files::in_file) {
    report("Internal editor error, aborting");
    end_program(100, 0);
  }
}

void fall_back_to_read_only() {
  files::work_name[0] = 0;
  files::dest_name[0] = 0;
  files::out_file = nullptr;
  files::read_only = 1;
}

// The read-only question; on no the run ends with status 100.  The edit is
// read-only from the question on: the work name is not this edit's (another
// edit may hold it, or it is still the starting file's own name), so an end
// at the question (a signal) removes nothing.
void ask_read_only() {
  fall_back_to_read_only();
  screen::write_string("Continue in read only mode? (y/n) ");
  if (!ask_yes_no()) {
    platform::dos_release(files::in_file);
    end_program(100, 1);
  }
}

// A file this user may not write is not replaced behind the user's back:
// the reason is shown and the read-only question asked.
void check_writable(const char* name) {
  std::string why;
  if (platform::dos_may_write(name, why)) return;
  screen::report_next_line();
  screen::write_string("Cannot write ");
  screen::write_string(name);
  screen::write_string(": ");
  screen::write_line(why.c_str());
  ask_read_only();
}

// The first screen replaces everything written so far: a new file that is
// edited read-only without a question keeps the reason for its message line.
void note_read_only_notice(const char* reason) {
  std::string text = std::string("Read only: cannot create ") + files::work_name + ": " + reason;
  std::snprintf(startup_notice, sizeof startup_notice, "%s", text.c_str());
}

// A name too long for its work name cannot be created either; it is shown
// as it stands.
void create_work_file() {
  std::string reason = "File name too long";
  int held = 0;
  if (files::make_work_name(files::work_name, 1)) {
    files::out_file = platform::dos_create_new(files::work_name);
    if (files::out_file) return;
    held = errno == EBUSY;
    reason = held ? "another running edit holds it" : platform::dos_error_text();
  }
  screen::report_next_line();
  screen::write_string("Unable to create output work file: ");
  screen::write_line(files::work_name);
  // Another edit writes its output there: it is left alone.
  if (held) {
    screen::report_next_line();
    files::tell_held(files::work_name);
  }
  if (files::new_file)
    note_read_only_notice(reason.c_str());
  else
    ask_read_only();
  fall_back_to_read_only();
}

}  // namespace

char startup_notice[startup_notice_size];
int read_only_asked = 0;

void fit_scroll_window(int16_t n) {
  if (config::cfg_scroll_window == 0) return;
  int16_t s = int16_t(n / 3);
  if (s + config::cfg_home_line >= n) --s;
  if (s < 0) s = 0;
  config::cfg_scroll_window = s;
}

void set_window_lines(int16_t n) {
  config::cfg_window_lines = n;
  config::cfg_home_line = int16_t(n / 2 + 1);
  fit_scroll_window(n);
}

void answer_help_or_version(int argc, char** argv) {
  if (argc != 2) return;
  if (std::strcmp(argv[1], "--help") == 0) {
    print_usage();
  } else if (std::strcmp(argv[1], "--version") == 0) {
    // The version tag is framed by " - " for the sign-on line.
    std::string tag = version_tag;
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '-')) tag.pop_back();
    std::printf("neb %s%s\n", NEB_VERSION, tag.c_str());
  } else {
    return;
  }
  std::fflush(stdout);
  std::exit(0);
}

void read_options(int argc, char** argv) {
  log_enabled = config::cfg_command_log;
  screen::tty_mode = 0;
  screen::discard_tty_line();
  if (argc < 2) show_usage();
  files::read_only = 0;
  files::new_file = 0;
  files::keep_backup = 1;
  files::read_reserve = 3000;
  tty_option = 0;
  for (int i = 1; i < argc; ++i) handle_argument(argv[i]);
  open_input();
  files::follow_link(files::orig_name);
  files::set_recovery_name(files::orig_name);
  files::input_eof = 0;
  std::strcpy(files::in_name, files::orig_name);
  std::strcpy(files::work_name, files::orig_name);
  if (files::dest_name[0] == 0) std::strcpy(files::dest_name, files::orig_name);
  reopen_input();
  // The files made from the text (work files, recovery files, copies) are
  // readable by no one who may not read the starting file.
  platform::dos_set_new_file_model(files::new_file ? nullptr : files::orig_name);
  read_only_asked = files::read_only;
  startup_notice[0] = 0;
  // Only a starting file that the output replaces must be writable.
  if (!files::read_only && !files::new_file && std::strcmp(files::dest_name, files::orig_name) == 0)
    check_writable(files::orig_name);
  // A FIFO, a device or a directory as the output would be replaced by a
  // regular file: it is refused as a file that cannot be written.
  else if (!files::read_only && platform::dos_is_special(files::dest_name))
    check_writable(files::dest_name);
  if (!files::read_only) create_work_file();
  if (files::read_only) {
    files::work_name[0] = 0;
    files::dest_name[0] = 0;
  }
  // A terminal that cannot show the screen gets the edit as teletype lines.
  screen::tty_mode = tty_option || platform::terminal_is_teletype();
}

}  // namespace shell
