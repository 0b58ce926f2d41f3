// The function keys: two-byte sequences translated to one byte before the
// editor sees them.
#include <cstring>

#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/console.h"

namespace builder {

// Slot i here pairs with slot i of fkey_values. At most 49 of the 50 slots are filled, so the last
// code stays 0.
uint8_t fkey_codes[50];
uint8_t fkey_values[50];
uint8_t fkey_escape = 0;

namespace {

constexpr int max_function_keys = 49;
constexpr uint8_t esc = 27;

void show_introduction() {
  config::clear_console();
  config::print_line("You may now define up to 49 function keys to be translated to");
  config::print_line("commands OR letters.  This translation will take place before");
  config::print_line("the editor gets the character at any level  -- thus the translation");
  config::print_line("will apply equally to command mode and insert mode.  The translation");
  config::print_line("assumes each function key generates a 2 character sequence.  The");
  config::print_line("first character is an 'escape' character that must be the same for");
  config::print_line("each key.  If the 'escape' character is really ESC, then you must");
  config::print_line("also define one function key to have ESC as its translation value.");
  config::print_line("When asked for the function key, simply press the key, followed by");
  config::print_line("RETURN.  Enter either the character or decimal value of the translation.");
}

// Keeps just the first byte of the reply: a key sending 27 and 'O' sets fkey_escape to 27 and
// brings up the warning. A bare RETURN gives 0, because read_key_line starts by emptying the
// buffer.
void ask_escape() {
  char reply[reply_size];
  config::print_line("");
  config::print_line("Now, please press ANY function key so the program can identify");
  config::print_text("the 'function key escape' code (followed by a RETURN): ");
  read_key_line(reply, 10);
  fkey_escape = static_cast<uint8_t>(reply[0]);
  if (fkey_escape == esc) {
    config::print_line("");
    config::print_line("IMPORTANT:  You MUST define a function key to send an ESCAPE (decimal 27).");
    config::print_line("If you don't, then you won't be able to end insert mode or repeat loops.");
    config::print_line("The program doesn't have logic to make sure you do this, so don't forget!");
    config::print_line("");
  }
}

// Scans the unused slots too, and those hold 0, so a code of 0 would count as stored. ask_keys
// therefore has to deal with 0 before calling this.
int code_is_stored(uint8_t code) {
  for (uint8_t stored : fkey_codes)
    if (stored == code) return 1;
  return 0;
}

void ask_keys() {
  char reply[reply_size];
  int stored = 0;
  while (stored < max_function_keys) {
    config::print_text("Press function key to define (RETURN only to exit): ");
    // The escape byte of a function key may be 0, so the length tells
    // whether a second byte came.
    const int length = read_key_line(reply, 10);
    // A key sending 0 and 'H' has length 2 and gives code 72. A lone byte or a bare RETURN gives
    // 0, which ends the list.
    const uint8_t code = length >= 2 ? static_cast<uint8_t>(reply[1]) : 0;
    if (code == 0) return;
    if (code_is_stored(code)) {
      config::print_line("That's been used already, try again.\a");
      continue;
    }
    fkey_codes[stored] = code;
    config::print_text("Now enter the character/command it gets translated to: ");
    // A digit typed here is read as a decimal number: "5" stores 5, and the character 5 has to be
    // entered as 53.
    fkey_values[stored] = read_key_reply();
    ++stored;
  }
}

}  // namespace

// Nothing is written until the loop is left, since bytes passed to the output file cannot be taken
// back. Each pass clears both tables first, so rejected keys do not linger in slots that a shorter
// second list leaves unfilled.
void define_function_keys() {
  for (;;) {
    show_introduction();
    std::memset(fkey_codes, 0, sizeof fkey_codes);
    std::memset(fkey_values, 0, sizeof fkey_values);
    config::print_line("");
    config::print_text("Do you want to define any function keys? (y/n) ");
    if (read_yes_no() == 'n') break;
    ask_escape();
    ask_keys();
    if (definitions_ok("Functions")) break;
  }
  // Both tables go out whole, unused slots included: 50 + 50 + 1 = 101 of the file's 203 bytes.
  // finish_output_file refuses any other total.
  write_config_bytes(fkey_codes, 50);
  write_config_bytes(fkey_values, 50);
  write_config_byte(fkey_escape);
}

}  // namespace builder
