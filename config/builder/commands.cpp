// The command keys: the summary of the standard commands and their
// definition, standard or one by one.
#include <cstring>
#include <string>

#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/builtin.h"
#include "config/record/console.h"

namespace builder {

uint8_t std_key_table[54];
uint8_t new_key_table[54];

namespace {

const char* const command_names[52] = {
    "",
    "cursor right (r)",
    "cursor left (l)",
    "cursor down (d)",
    "cursor up (u)",
    "cursor down in col (^d)",
    "cursor up in col (^u)",
    "del prev char (backspace)",
    "kill character (k)",
    "enter insert mode (i)",
    "kill a line (^k)",
    "delete to end of line (\")",
    "delete to beginning of line (')",
    "cursor to beginning of line (,)",
    "cursor to end of line (.)",
    "find (f)",
    "find across buffer (^f)",
    "scroll screen one page (p)",
    "beginning of buffer (b)",
    "end of buffer (e)",
    "beginning of file (^b)",
    "verify screen (v)",
    "open line (o)",
    "delete last thing (/)",
    "save line in save buff (s)",
    "get save buffer (g)",
    "write buffer (^w)",
    "save external file in save buffer (^y)",
    "exit (^x)",
    "find again (;)",
    "execute repeat buffer (&)",
    "memory status line (m)",
    "set parameter (:)",
    "delete last thing, enter insert (=)",
    "get back last killed line (^g)",
    "word rigth (tab)",
    "word left ({)",
    "append line to save buffer (a)",
    "print screen (^p)",
    "help (?)",
    "scroll page half screen (h)",
    "abort edit session (^t)",
    "change characters (c)",
    "jump back (j)",
    "tidy (fill to margin) (t)",
    "note position (n)",
    "return to noted position (^n)",
    "'push' to operating system (^O)",
    "Edit repeat buffer (^E)",
    "Restore repeat buffer (^R)",
    "Execute repeat buffer k (#)",
    "Insert last find match (*)",
};

// One entry of the summary: the command, whether it takes a count, what
// follows its key (":p", "#k") and its label.
struct summary_entry {
  int code;
  int counted;
  const char* after_key;
  const char* label;
};

const summary_entry summary_lines[11][5] = {
    {{37, 1, "", "Append lines"}, {18, 0, "", "Buff begin"}, {20, 0, "", "File begin"},
     {42, 1, "", "Change chrs"}, {3, 1, "", "Down"}},
    {{5, 1, "", "Down column"}, {19, 0, "", "Buff end"}, {15, 1, "", "Find"},
     {16, 0, "", "Find-file"}, {25, 0, "", "Get save buf"}},
    {{34, 0, "", "Unkill"}, {40, 1, "", "Half page"}, {9, 1, "", "Insert"},
     {43, 0, "", "Jump back"}, {8, 1, "", "Kill ch"}},
    {{10, 1, "", "Kill line"}, {2, 1, "", "Left"}, {31, 0, "", "Mem stat"},
     {45, 1, "", "Note loc"}, {46, 1, "", "Reset loc"}},
    {{22, 1, "", "Open line"}, {17, 1, "", "Page"}, {38, 0, "", "Print screen"},
     {28, 0, "", "Quit"}, {1, 1, "", "Right"}},
    {{24, 1, "", "Save lines"}, {27, 0, "", "Read file"}, {44, 1, "", "Tidy"},
     {41, 0, "", "Abort"}, {4, 1, "", "Up"}},
    {{6, 1, "", "Up column"}, {21, 0, "", "Verify"}, {26, 1, "", "Write buff"},
     {7, 1, "", "Del ch"}, {29, 1, "", "Re-Find"}},
    {{23, 0, "", "Delete last"}, {33, 0, "", "Change last"}, {12, 0, "", "Del ln beg"},
     {11, 0, "", "Del ln end"}, {13, 0, "", "Ln beg"}},
    {{14, 0, "", "Line end"}, {35, 1, "", "Word rt"}, {36, 1, "", "Word left"},
     {30, 1, "", "Rpt agn"}, {0, 0, nullptr, nullptr}},
    {{39, 0, "", "Help"}, {51, 0, "", "Ins find pat"}, {32, 1, "p", "Set param p"},
     {47, 0, "", "Op. System"}, {0, 0, nullptr, nullptr}},
    {{48, 1, "", "Edit rptbuf"}, {49, 0, "", "Restore rpt"}, {50, 1, "k", "Execute rpt n k times"},
     {0, 0, nullptr, nullptr}, {0, 0, nullptr, nullptr}},
};

// A key as the summary shows it: letters in upper case, backspace as BS,
// tab as TAB, other control keys as ^ and a letter.
std::string shown_key(uint8_t key) {
  if (key == 8) return "BS";
  if (key == 9) return "TAB";
  if (key < 32) return std::string{'^', static_cast<char>(key + 64)};
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  return std::string(1, static_cast<char>(key));
}

std::string summary_text(const summary_entry& entry) {
  const std::string key = shown_key(std_key_table[entry.code]) + entry.after_key;
  std::string text;
  if (entry.counted)
    text = "n";
  else if (key.size() == 1)
    text = " ";
  return text + key + " " + entry.label;
}

// 1 when `key` is the key of a command from 1 to 53 in `table`.
int is_command_key(const uint8_t* table, uint8_t key) {
  for (int code = 1; code <= 53; ++code)
    if (table[code] == key) return 1;
  return 0;
}

void define_one_command(int code) {
  for (;;) {
    config::print_text("Enter new command for ");
    config::print_text(command_names[code]);
    config::print_text(": ");
    const uint8_t key = read_key_reply();
    if (key == 0) {
      config::print_line("Invalid value, try again\a");
    } else if (is_command_key(new_key_table, key)) {
      config::print_line("That value has been already used.  Try again.\a");
    } else {
      new_key_table[code] = key;
      return;
    }
  }
}

void redefine_all_commands() {
  for (;;) {
    config::clear_console();
    config::print_line("All 51 commands must now be re-defined, one by one.  You may simply enter");
    config::print_line("the key of the command (followed by a RETURN), or the decimal");
    config::print_line("code of the key, followed by a RETURN.");
    config::print_line("");
    std::memset(new_key_table, 0, sizeof new_key_table);
    for (int code = 1; code <= 51; ++code) define_one_command(code);
    if (definitions_ok("Commands")) break;
  }
  write_config_bytes(new_key_table, 54);
  std::memcpy(std_key_table, new_key_table, sizeof std_key_table);
}

}  // namespace

int is_std_command_key(uint8_t key) { return is_command_key(std_key_table, key); }

void show_command_summary() {
  for (const auto& line : summary_lines) {
    std::string text;
    for (const summary_entry& entry : line) {
      if (entry.label == nullptr) break;
      if (!text.empty()) text.resize(((text.size() + 15) / 16) * 16, ' ');
      text += summary_text(entry);
    }
    config::print_line(text.c_str());
  }
}

void define_commands() {
  for (;;) {
    config::print_line("");
    config::print_text("Use standard command definitions? (y/n) ");
    const char answer = read_yes_no();
    if (answer == 'y') {
      write_config_bytes(std_key_table, 54);
      return;
    }
    if (answer == 'n') {
      redefine_all_commands();
      return;
    }
  }
}

void reset_builder_state() {
  std::memcpy(std_key_table, config::standard_key_table, sizeof std_key_table);
  std::memset(new_key_table, 0, sizeof new_key_table);
  std::memset(syn_keys, 0, sizeof syn_keys);
  std::memset(syn_cmds, 0, sizeof syn_cmds);
  std::memset(fkey_codes, 0, sizeof fkey_codes);
  std::memset(fkey_values, 0, sizeof fkey_values);
  fkey_escape = 0;
  reset_reply_state();
}

}  // namespace builder
