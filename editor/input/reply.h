// Reply lines for prompts: read from the keyboard directly (never from a
// command file, never logged), with their own small line editing and the
// ^C exit question.
#pragma once

#include <cstdint>

namespace input {

// The longest file name a reply line takes (the edit file, the output name,
// a yank file, a command file).
constexpr int reply_name_max = 70;

// Writes ch through raw_putc, a control character as "^" and ch + 64: the
// echo of a reply line, and the help screens' form of keys and texts.
void show_char(uint8_t ch);

// Shows prompt and reads a reply of at most max characters into buf
// (max + 1 bytes), with tty mode off meanwhile.
void prompt_reply(const char* prompt, char* buf, int max);

// Reads a reply of at most max characters into buf (max + 1 bytes, always
// 0-terminated).  Backspace erases; Enter ends; a typed line ends by itself
// at max characters.  ^C outside insert mode asks whether to exit; a typed
// "y" ends the program with status 0 at once.  Pasted text goes into the
// line without its line ends; it never ends the line, answers no one-key
// reply (max 1) and no ^C question, and what does not fit is dropped with
// the bell.
void get_line(char* buf, int max);

// The reply lines' state back to its start-up value.
void reset_reply_state();

// get_line, then a-z folded to upper case; with max 1 the one-key answer.
void get_reply_upper(char* buf, int max);

}  // namespace input
