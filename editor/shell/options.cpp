// The command line.  Before it come the lasting settings: the per-user
// configuration file, then the switches of NEB_OPTIONS.  Switches are handled
// strictly from left to right, so a later option or configuration file
// overrides what an earlier one set; they apply to every file named,
// wherever they stand, and are read again in the same order for each edit
// of the run, which starts as `neb NAME` alone would.
#include "editor/shell/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/record/record.h"
#include "editor/files/in_place.h"
#include "editor/files/links.h"
#include "editor/files/names.h"
#include "editor/files/recovery.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/screen_size.h"
#include "editor/shell/own_state.h"
#include "editor/variants/variant.h"
#include "platform/platform.h"

namespace shell {

using namespace input;

namespace {

constexpr size_t name_max = files::name_max;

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

// A failure of the command line ends the whole run.
[[noreturn]] void end_program(int status, int reset) {
  if (reset) screen::term_reset();
  platform::exit_program(status);
}

// A failure of one file's edit ends that edit; the run goes on.
[[noreturn]] void end_edit(int status) {
  screen::term_reset();
  platform::end_edit(status);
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
const char* fitting_name(const char* from) {
  if (std::strlen(from) > name_max) {
    screen::report_next_line();
    screen::write_string("File name too long (4095 characters at most): ");
    screen::write_chars(reinterpret_cast<const uint8_t*>(from), 30);
    screen::write_line("...");
    end_program(1, 1);
  }
  return from;
}

void copy_name(char* to, const char* from) { std::strcpy(to, fitting_name(from)); }

void unknown_switch(char letter) {
  if (own_shell.run.switches_settled) return;
  char text[2] = {char(screen::to_lower(uint8_t(letter))), 0};
  screen::report_next_line();
  screen::write_string("Unknown switch -");
  screen::write_string(text);
  screen::write_string(": Ignore and continue? (y/n) ");
  if (!ask_yes_no()) end_program(1, 1);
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
  int16_t log_flag = input_view.log.enabled;
  const config::config_load_result loaded = config::load_config_file(file, log_flag);
  set_command_log(log_flag);
  switch (loaded) {
    case config::config_loaded: screen::take_screen_size(); break;
    case config::config_not_opened: report("Can't open configuration file."); break;
    case config::config_too_short:
      report("Invalid configuration file, aborting");
      end_program(1, 0);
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
  if (own_shell.config_option_nested) {
    unknown_switch('c');
    return;
  }
  char again[sizeof config::cfg_default_c_arg + 1] = {};
  std::memcpy(again, config::cfg_default_c_arg, sizeof config::cfg_default_c_arg);
  own_shell.config_option_nested = true;
  handle_argument(again);
  own_shell.config_option_nested = false;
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
    case 'r': files::set_read_only(v); break;
    case 'i': config::cfg_autoindent = int16_t(v); break;
    case 'w': config::cfg_wrap_width = int16_t(v ? 70 : 0); break;
    case 'l': set_command_log(int16_t(v)); break;
    case 'b': files::set_keep_backup(v); break;
    case 'z': config::cfg_ctrlz_eof = int16_t(v); break;
    case 's': files::set_read_reserve(uint16_t(v ? 9000 : 3000)); break;
    case 't': own_shell.tty_option = v; break;
    case 'o':
      if (!v) {
        report("Bad -O= switch");
        end_program(1, 0);
      }
      if (p[1] == '=' || p[1] == ':')
        files::set_output_name(fitting_name(p + 2));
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
    files::set_starting_name(fitting_name(arg));
}

// "+N": digits after the plus, N as a line number (very large ones are the
// last line anyway).
int line_argument(const char* arg, int32_t& line) {
  if (arg[0] != '+' || arg[1] == 0) return 0;
  int64_t n = 0;
  for (const char* p = arg + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    if (n < INT32_MAX) n = n * 10 + (*p - '0');
  }
  line = int32_t(n < INT32_MAX ? n : INT32_MAX);
  return 1;
}

// The names of the command line and their +N lines, and the checks that
// must pass before any edit starts: every name fits, -o= names one file.
// A +N with no name after it is a name itself.
void collect_names(int argc, char** argv) {
  own_shell.run.named_files.clear();
  int names_only = 0;
  const char* pending = nullptr;
  int32_t pending_line = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!names_only && std::strcmp(arg, "--") == 0) {
      names_only = 1;
      continue;
    }
    if (!names_only && arg[0] == '-') continue;
    int32_t line = 0;
    if (!names_only && line_argument(arg, line)) {
      pending = arg;
      pending_line = line;
      continue;
    }
    char checked[name_max + 1];
    copy_name(checked, arg);
    own_shell.run.named_files.push_back({arg, pending ? pending_line : 0});
    pending = nullptr;
  }
  if (pending) {
    char checked[name_max + 1];
    copy_name(checked, pending);
    own_shell.run.named_files.push_back({pending, 0});
  }
  if (own_shell.run.named_files.size() > 1 && files::files_state.dest_name[0] != 0) {
    report("The -o= switch takes one file to edit, not several");
    end_program(1, 1);
  }
}

// The switches of the command line, up to a "--".
void read_switches(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return;
    if (argv[i][0] == '-') handle_argument(argv[i]);
  }
}

// $XDG_CONFIG_HOME/neb/config.neb, or ~/.config/neb/config.neb; "" when
// neither can be named.
std::string user_config_name() {
  const char* base = platform::environment_value("XDG_CONFIG_HOME");
  if (base != nullptr && base[0] == '/') return std::string(base) + "/neb/config.neb";
  const char* home = platform::environment_value("HOME");
  if (home == nullptr || home[0] == 0) return "";
  return std::string(home) + "/.config/neb/config.neb";
}

// The per-user configuration file, when there is one, loaded as -c= loads
// a file: one that is there but cannot be read, or is invalid, is said.
void load_user_configuration() {
  const std::string name = user_config_name();
  if (name.empty() || name.size() > name_max) return;
  platform::dos_file* file = platform::dos_open(name.c_str());
  // Nothing to load where no file can be seen there: it is not there, its
  // folder is not, or a folder on the way may not be searched (a HOME
  // that belongs to another user, as after su); a file that is there but
  // cannot be read is said, and so is a link that leads round in a circle.
  if (file == nullptr) {
    std::string why;
    if (platform::dos_open_refused(name.c_str(), why) != 1) return;
    if (platform::dos_name_count(name.c_str()) == 0 && !platform::dos_is_link(name.c_str())) return;
  }
  platform::dos_release(file);
  load_configuration(name.c_str());
}

// NEB_OPTIONS, split at blanks (spaces and tabs; no quoting).  It holds
// switches only: a name or a +N there would be edited in every run, so the
// run does not start.
void split_lasting_switches() {
  own_shell.run.lasting_switches.clear();
  const char* text = platform::environment_value("NEB_OPTIONS");
  if (text == nullptr) return;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\t' || *p == 0) {
      if (!word.empty()) own_shell.run.lasting_switches.push_back(word);
      word.clear();
      if (*p == 0) break;
    } else {
      word += *p;
    }
  }
  for (const std::string& s : own_shell.run.lasting_switches) {
    if (s[0] == '-' && s != "--") continue;
    screen::report_next_line();
    screen::write_string("NEB_OPTIONS holds switches only, not ");
    screen::write_chars(reinterpret_cast<const uint8_t*>(s.c_str()), int(std::min<size_t>(s.size(), 30)));
    screen::write_line("");
    end_program(1, 1);
  }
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
  screen::write_string(files::files_state.orig_name);
  screen::write_string(": ");
  screen::write_line(why.c_str());
  if (!platform::keyboard_is_terminal()) end_edit(1);
  files::set_starting_name("");
}

// Asks for the file to edit until one can be opened or created.
void open_input() {
  for (;;) {
    while (files::files_state.orig_name[0] == 0) {
      char name[reply_name_max + 1];
      prompt_reply("Edit file? ", name, reply_name_max);
      files::set_starting_name(name);
    }
    if (files::open_starting_file()) return;
    std::string why;
    if (int refused = platform::dos_open_refused(files::files_state.orig_name, why)) {
      refuse_input(refused == 2 ? "Cannot create " : "Cannot open ", why);
      continue;
    }
    screen::write_string("Create file ");
    screen::write_string(files::files_state.orig_name);
    screen::write_string("? (y/n) ");
    if (!ask_yes_no()) {
      files::set_starting_name("");
      continue;
    }
    if (files::files_state.dest_name[0] != 0) report("New file, -o= switch ignored");
    files::start_new_file();
    return;
  }
}

void reopen_input() {
  if (!files::reopen_input()) {
    report("Internal editor error, aborting");
    platform::end_edit(100);
  }
}

void fall_back_to_read_only() { files::give_up_output(); }

// The read-only question; on no the run ends with status 100.  The edit is
// read-only from the question on: the work name is not this edit's (another
// edit may hold it, or it is still the starting file's own name), so an end
// at the question (a signal) removes nothing.
void ask_read_only() {
  fall_back_to_read_only();
  screen::write_string("Continue in read only mode? (y/n) ");
  if (!ask_yes_no()) {
    files::release_input();
    end_edit(100);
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
  std::string text = std::string("Read only: cannot create ") + files::files_state.work_name + ": " + reason;
  std::snprintf(own_shell.startup_notice, sizeof own_shell.startup_notice, "%s", text.c_str());
}

// A name too long for its work name cannot be created either; it is shown
// as it stands.
void create_work_file() {
  std::string reason = "File name too long";
  int held = 0;
  if (files::form_work_name()) {
    if (files::create_work_file()) return;
    held = platform::dos_extended_error() == platform::dos_error::sharing;
    reason = held ? "another running edit holds it" : platform::dos_error_text();
    // A folder that cannot take the work file does not stop the edit of a
    // file the user may write: the work file goes to the private folder.
    if (!held) {
      if (files::create_work_file_elsewhere()) return;
      held = platform::dos_extended_error() == platform::dos_error::sharing;
    }
  }
  screen::report_next_line();
  screen::write_string("Unable to create output work file: ");
  screen::write_line(files::files_state.work_name);
  // Another edit writes its output there: it is left alone.
  if (held) {
    screen::report_next_line();
    files::tell_held(files::files_state.work_name);
  }
  if (files::files_state.new_file)
    note_read_only_notice(reason.c_str());
  else
    ask_read_only();
  fall_back_to_read_only();
}

}  // namespace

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

int edit_count() { return own_shell.run.named_files.size() > 1 ? int(own_shell.run.named_files.size()) : 1; }

void read_options(int argc, char** argv, int edit) {
  set_command_log(config::cfg_command_log);
  screen::set_tty_mode(0);
  screen::discard_tty_line();
  if (argc < 2) show_usage();
  files::set_switch_defaults();
  own_shell.tty_option = 0;
  own_shell.start_line = 0;
  if (edit == 0) {
    own_shell.run.switches_settled = false;
    split_lasting_switches();
  }
  load_user_configuration();
  for (const std::string& s : own_shell.run.lasting_switches) handle_argument(s.c_str());
  read_switches(argc, argv);
  if (edit == 0) collect_names(argc, argv);
  own_shell.run.switches_settled = 1;
  if (size_t(edit) < own_shell.run.named_files.size()) {
    files::set_starting_name(fitting_name(own_shell.run.named_files[size_t(edit)].name));
    own_shell.start_line = own_shell.run.named_files[size_t(edit)].line;
  }
  open_input();
  files::name_edit();
  reopen_input();
  // The files made from the text (work files, recovery files, copies) are
  // readable by no one who may not read the starting file.
  platform::dos_set_new_file_model(files::files_state.new_file ? nullptr : files::files_state.orig_name);
  own_shell.read_only_asked = files::files_state.read_only;
  own_shell.startup_notice[0] = 0;
  // Only a starting file that the output replaces must be writable.
  if (!files::files_state.read_only && !files::files_state.new_file &&
      std::strcmp(files::files_state.dest_name, files::files_state.orig_name) == 0)
    check_writable(files::files_state.orig_name);
  // A FIFO, a device or a directory as the output would be replaced by a
  // regular file: it is refused as a file that cannot be written.
  else if (!files::files_state.read_only && platform::dos_is_special(files::files_state.dest_name))
    check_writable(files::files_state.dest_name);
  // A copy into this file that a kill cut short is told, and not built on.
  if (!files::files_state.new_file && files::tell_cut_off_copy() && !files::files_state.read_only) {
    ask_read_only();
    fall_back_to_read_only();
  }
  if (!files::files_state.read_only) create_work_file();
  // The file itself is held as well, for its work file may be elsewhere.
  if (!files::files_state.read_only && !files::hold_starting_file()) {
    files::drop_work_file();
    ask_read_only();
    fall_back_to_read_only();
  }
  if (files::files_state.read_only) files::give_up_output();
  // A terminal that cannot show the screen gets the edit as teletype lines.
  screen::set_tty_mode(own_shell.tty_option || platform::terminal_is_teletype());
}

}  // namespace shell
