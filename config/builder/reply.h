// The builder's replies: keys read one at a time without echo and echoed
// here, the CONTROL-C question, and the readings of a reply as a key, a
// number or a yes/no answer.
#pragma once

#include <cstdint>

namespace builder {

// Room for the longest reply (the file name, 79 characters) and its NUL.
constexpr int reply_size = 80;

// One key from the console.  From a pipe or a file a line feed counts as
// RETURN (13), and a line feed right after a carriage return is skipped, so
// answer scripts may end their lines either way.
uint8_t read_console_key();

// Reads one reply of at most `max` characters (max < reply_size) into `buf`,
// NUL-terminated, echoing each key (a control key as ^ and a letter).
// Backspace rubs out the last character; RETURN ends the reply; a reply that
// reaches `max` ends by itself.  CONTROL-C asks whether to leave: y ends the
// program with status 0 (the output file closed as far as written), any other
// key goes on with the reply as it was.  Returns the reply's length.
int read_key_line(char* buf, int max);

// The value of a key reply: a leading digit starts a decimal number, any
// other first character stands for its own code, an empty reply is 0.  The
// caller takes it modulo 256.
long parse_key_value(const char* reply);

// The decimal value at the start of `text`: blanks and tabs skipped, an
// optional sign, then digits; no digits give 0.
long decimal_value(const char* text);

// Reads a key reply of at most 10 characters and returns its
// parse_key_value modulo 256.
uint8_t read_key_reply();

// Reads a reply of at most 11 characters and returns its decimal_value.
long read_number();

// Reads a yes/no reply (at most 10 characters) and returns its first
// character in lower case, or 0 for an empty reply.
char read_yes_no();

// The end of a group of definitions: the console cleared, "<what> have been
// defined..." and the question whether they are ok.  0 when the answer is n
// (the group starts over), else 1.
[[nodiscard]] int definitions_ok(const char* what);

// What the reply functions keep between calls: put back to the start.
void reset_reply_state();

}  // namespace builder
