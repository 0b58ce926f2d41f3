// The builder's main flow: banner, output file, then each part of the
// dialogue in file order.
#include "config/builder/builder_main.h"

#include <cstdio>
#include <cstring>

#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/console.h"
#include "platform/platform.h"

namespace builder {

namespace {

// The answers ran out (or a signal came) before the dialogue ended: nothing
// of the dialogue is written, and a file of that name stays as it was.
[[noreturn]] void input_ended(const char* why) {
  abandon_output_file();
  const char* reason = std::strncmp(why, "the input ended", 15) == 0 ? "the answers ended" : why;
  std::fprintf(stderr, "\nneb_cnfg: %s before the dialogue was finished; %s\n", reason,
               platform::shown_safely(output_file_fate()).c_str());
  platform::exit_program(1);
}

void open_file_by_name() {
  char name[reply_size];
  do {
    config::print_text("Enter name of file to save configuration in: ");
    read_key_line(name, reply_size - 1);
  } while (!open_output_file(name));
}

void show_standard_commands() {
  config::print_line("Standard commands settable by this program:");
  config::print_line("");
  config::print_line("Commands (n => count allowed):");
  show_command_summary();
  config::print_line("Note: <> repeat, @ command file, and ESCAPE cannot be changed.");
  config::print_line("");
}

}  // namespace

int builder_main(int, char**) {
  platform::start(platform::display::none);
  platform::set_early_end_handler(input_ended);
  reset_builder_state();

  config::clear_console();
  config::print_line("NEB define a configuration file -- Version 11/12/85");
  config::print_line("");
  open_file_by_name();
  show_standard_commands();
  define_commands();
  define_synonyms();
  define_function_keys();
  define_parameters();

  config::clear_console();
  if (!finish_output_file()) {
    config::print_line("The configuration file could not be written completely.");
    std::fprintf(stderr, "neb_cnfg: the configuration file could not be written; %s\n",
                 platform::shown_safely(output_file_fate()).c_str());
    platform::exit_program(1);
  }
  config::print_line("Configuration file created.");
  platform::exit_program(0);
}

}  // namespace builder
