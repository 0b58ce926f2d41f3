// The eight parameter defaults, each written as one byte once answered.
#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/console.h"

namespace builder {

namespace {

// A number within [low, high] as typed, else the default.
long in_range(long value, long low, long high, long fallback) {
  return value >= low && value <= high ? value : fallback;
}

void ask(const char* question) {
  config::print_line("");
  config::print_text(question);
}

}  // namespace

// The order of the questions is the order of the bytes in the file, so moving one changes the
// file's layout.
void define_parameters() {
  config::clear_console();
  config::print_text("Use autoindent (n default) (y/n): ");
  write_config_byte(read_yes_no() == 'y');

  ask("Home display line: (1-66, 16 default): ");
  // An empty reply reads as 0, which lies below 1 and so selects 16.
  write_config_byte(in_range(read_number(), 1, 66, 16));

  ask("Scroll window (0 default): ");
  write_config_byte(in_range(read_number(), 0, 24, 0));

  ask("Find case (e=exact,a=any, any default): ");
  // read_yes_no returns whatever first letter was typed, in lower case, so "E" or "exact" stores 1
  // and other replies store 0.
  write_config_byte(read_yes_no() == 'e');

  ask("Auto line wrap width (0 default): ");
  write_config_byte(in_range(read_number(), 0, 79, 0));

  ask("Use wild cards (y default) (y/n)? ");
  // Compared with 'n', not 'y', so that an empty reply stores the default 1.
  write_config_byte(read_yes_no() != 'n');

  ask("Use BACKUP.LOG file (n default) (y/n)? ");
  write_config_byte(read_yes_no() == 'y');

  config::print_line("");
  config::print_line("The editor can recognize Ctrl-z as EOF, or it can ignore ^Z and");
  config::print_line("just use the standard MS-DOS end of file mark.");
  config::print_text("Should the editor recognize Ctrl-Z as EOF? (y/n) ");
  write_config_byte(read_yes_no() == 'y');
}

}  // namespace builder
