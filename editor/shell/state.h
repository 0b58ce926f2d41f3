// The shell's state: the edit loop's pass, what the command line settled
// for this edit and for the whole run, and the help pages' paging, in one
// object that the library owns.  Others read it through shell_state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/record/commands.h"
#include "config/record/record.h"

namespace shell {

// What the first screen's message line may have to tell, with its 0.
constexpr int startup_notice_size = 256;

// A file the run edits, with the line its edit starts at (+N; 0 for the
// first line).
struct named_file {
  const char* name;
  int32_t line;
};

// What holds for the whole run of edits, kept when one edit ends and the
// next begins.
struct run_facts {
  // The configuration record as the program holds it (built in, or as the
  // installer set it), taken before anything changes it: each edit of a
  // run starts from it.
  config::config_fields program_config{};
  bool program_config_taken = false;
  // The files the run edits, in their order.
  std::vector<named_file> named_files;
  // The switches of NEB_OPTIONS, split at blanks.
  std::vector<std::string> lasting_switches;
  // Once the first edit's switches are read: a question they asked then
  // (an unknown switch let pass) holds for the whole run.
  bool switches_settled = false;
};

struct edit_loop_state {
  config::command_code cur_cmd = config::no_command;  // command of the current pass
  int16_t cmd_count = 1;             // its count: 1 when none was typed
  bool count_defaulted = true;       // no count was typed
  uint8_t cmd_char = 0;              // the key as typed, before folding and synonyms
  int cmd_ok = 1;                    // result of the last command
  // prev_command, the command of the previous pass, is buffer::prev_command.
  int16_t jump_back_line = 0;        // where the last command (but five) started
  int16_t note_lines[10] = {};       // the note slots

  int tty_option = 0;                // the -t value, put into force when editing starts
  int32_t start_line = 0;            // the line the edit starts at (+N); 0 or 1 for the first
  // What the first screen's message line must tell because the lines
  // written before it are gone by then; empty when there is nothing to tell.
  char startup_notice[startup_notice_size] = {};
  // The user asked for a read-only edit (-r); false when the edit went
  // read-only because its output could not be written.
  bool read_only_asked = false;
  // A -c default being parsed again (a bare -c in it is refused).
  bool config_option_nested = false;

  // The help pages on a screen that cannot show a page whole: page_rows
  // rows a screenful (0: the page whole), the rows shown of this one, and
  // whether a row has begun.
  int16_t page_rows = 0;
  int16_t rows_on_page = 0;
  bool row_begun = false;

  run_facts run;  // kept from one edit of the run to the next
};

// The read-only view for the other libraries (and the tests).
extern const edit_loop_state& shell_state;

// The shell's state back to its start for the next edit; what holds for the
// whole run stays.
void reset_shell_state();

}  // namespace shell
