// Command "m": the status line with the file name, version, terminal and
// buffer figures.
#pragma once

namespace shell {

// The status line in the layout of this build (status_layout).
void show_status();

// The two layouts, callable directly: A puts the counts at the right end
// of 80 columns; B puts the name first and the current line at the end.
void show_status_a();
void show_status_b();

// Builds the text of each layout into line (size bytes, 0-terminated,
// never longer than the screen width); returns its length.
int status_text_a(char* line, int size);
int status_text_b(char* line, int size);

}  // namespace shell
