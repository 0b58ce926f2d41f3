// The editor's command line: options, configuration files, the file to edit
// and the output work file.
#pragma once

#include <cstdint>

namespace shell {

// Reads the command line once at start-up.  Returns with the input file open
// (unless the file is new), the work file created (unless the edit is
// read-only) and every file name settled, or ends the program.
void read_options(int argc, char** argv);

// What the first screen's message line must tell because the lines written
// before it are gone by then (the edit went read-only without a question);
// empty when there is nothing to tell.
constexpr int startup_notice_size = 256;
extern char startup_notice[startup_notice_size];

// 1 when the user asked for a read-only edit (-r); 0 when the edit went
// read-only because its output could not be written.
extern int read_only_asked;

// "--help" or "--version" as the only argument: the usage text, or the name
// and version, on standard output, and the program ends with status 0.
// Otherwise it returns.
void answer_help_or_version(int argc, char** argv);

// Fits the scroll window to a window of n lines whose home line is already
// set (used by the window-size option and the V parameter).
void fit_scroll_window(int16_t n);

// Sets a window of n lines: window lines, home line and scroll window.
void set_window_lines(int16_t n);

}  // namespace shell
