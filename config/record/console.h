// The plain console lines of the two companion programs (the builder and the
// installer): text and whole lines to standard output, and the clearing of
// the console by scrolling everything away.
#pragma once

namespace config {

// Writes `text` as it stands.
void print_text(const char* text);

// Writes `text` and a new line; print_line("") writes an empty line.
void print_line(const char* text);

// Writes 25 empty lines.
void clear_console();

}  // namespace config
