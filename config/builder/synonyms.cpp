// The synonym keys: another key that stands for a command's key.
#include <cstring>

#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/console.h"

namespace builder {

// Slot i pairs with slot i of syn_cmds, which holds the key of the command, not its number.
uint8_t syn_keys[20];
uint8_t syn_cmds[20];

namespace {

// The editor's scan of the synonyms stops at the first 0 key, so the 20th
// pair must stay empty.
constexpr int max_synonyms = 19;

void ask_synonyms() {
  int stored = 0;
  while (stored < max_synonyms) {
    config::print_line("");
    config::print_text("Enter the new synonym (RETURN when done): ");
    const uint8_t key = read_key_reply();
    if (key == 0) return;
    // Checks the keys in force, so define_commands has to run first: keys the user has redefined
    // count here, and the standard ones they replaced do not.
    if (is_std_command_key(key)) {
      config::print_line("That is already a command! Try again.\a");
      continue;
    }
    config::print_text("Enter the equivalent command: ");
    const uint8_t command = read_key_reply();
    // The test for 0 is needed on its own: after a redefinition the reserved codes 52 and 53 hold
    // 0 in std_key_table, so 0 would pass as a command key.
    if (command == 0 || !is_std_command_key(command)) {
      config::print_line("That is not a defined command. Try again.\a");
      // Drops the synonym key as well; nothing is stored until both answers are accepted, so the
      // tables have no half-filled pair.
      continue;
    }
    syn_keys[stored] = key;
    syn_cmds[stored] = command;
    ++stored;
  }
}

}  // namespace

void define_synonyms() {
  for (;;) {
    config::clear_console();
    config::print_line("You may now define up to 19 synonyms.  For example, you might");
    config::print_line("want to define a space to be a synonym for right, or RETURN");
    config::print_line("the same as down.  You must use unused values, however.  You");
    config::print_line("can't use a existing command as a synonym.  You may enter the");
    config::print_line("character followed by a RETURN, or the decimal value of the key.");
    // Clearing on each pass keeps pairs from a rejected list out of the file.
    std::memset(syn_keys, 0, sizeof syn_keys);
    std::memset(syn_cmds, 0, sizeof syn_cmds);
    ask_synonyms();
    if (definitions_ok("Synonyms")) break;
  }
  write_config_bytes(syn_keys, 20);
  write_config_bytes(syn_cmds, 20);
}

}  // namespace builder
