// The installer's main flow: banner, drive, configuration file, patch.
#include "installer/installer_main.h"

#include "config/record/console.h"
#include "installer/installer.h"
#include "platform/platform.h"

namespace installer {

namespace {

void show_banner() {
  config::clear_console();
  config::print_line("NEB_PTCH - Version 11/12/85");
  config::print_line("");
  config::print_line("  This program is used to permanently alter NEB to match the options");
  config::print_line("selected with the NEB_CNFG program.  It will read in the configuration");
  config::print_line("file you specify (such as CONFIG.NEB), and patch NEB to reflect those");
  config::print_line("values.  Then you won't need to use the '-c' switch when using NEB.");
  config::print_line("");
  config::print_line("*** You may press CONTROL-C at any time to cancel this installation. ***");
}

void upper_case(char* text) {
  for (; *text != '\0'; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

// A question on a line of its own, below an empty one, and its reply.
void ask(const char* question, char* reply, int size) {
  config::print_line("");
  config::print_text(question);
  read_reply(reply, size);
}

// Asks until the editor's executable opens on the named drive.
void ask_drive() {
  char reply[10];
  for (;;) {
    ask("On which drive is NEB.EXE located? (A, B, ...): ", reply, sizeof reply);
    upper_case(reply);
    editor_path[0] = reply[0];
    const std::string file = drive_file_path(editor_path);
    if (platform::dos_file* probe = file.empty() ? nullptr : platform::dos_open(file.c_str())) {
      platform::dos_release(probe);
      temp_path[0] = reply[0];
      return;
    }
    config::print_text("NEB not found on specified drive, try again: ");
    config::print_line(editor_path);
  }
}

// Asks until the configuration file opens, then reads it into the record.
void read_configuration() {
  char name[79];
  for (;;) {
    ask("Enter the name of the configuration file to use: ", name, sizeof name);
    // The command-log byte is taken as a whole word starting at 0.
    int16_t command_log = 0;
    const config::config_load_result result = config::load_config_file(name, command_log);
    if (result == config::config_loaded) return;
    if (result == config::config_too_short) {
      config::print_line("Invalid configuration file, aborting");
      abort_installation();
    }
    config::print_line("Configuration not found on specified drive, try again.");
  }
}

}  // namespace

int installer_main(int, char**) {
  reset_installer_state();
  show_banner();
  ask_drive();
  read_configuration();
  config::print_line("");
  config::print_line("NEB is being modified to match your choices.");
  config::print_line("This may take several minutes.");
  config::print_line("");
  patch_editor_file(editor_path);
  config::clear_console();
  config::print_line("Modification completed.  NEB is ready to use without the -c now.");
  config::print_line("");
  platform::exit_program(0);
}

}  // namespace installer
