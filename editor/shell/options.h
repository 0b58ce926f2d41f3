// The editor's command line: options, configuration files, the file to edit
// and the output work file.
#pragma once

#include <cstdint>

namespace shell {

// Reads the lasting settings and the command line for edit number `edit`
// of the run (from 0): the per-user configuration file, NEB_OPTIONS and the
// switches, in that order, then that edit's file.  The first edit also
// collects the names and checks the whole command line, and its questions
// hold for the run.  Returns with the input file open (unless the file is
// new), the work file created (unless the edit is read-only) and every file
// name settled; or ends the edit (a refused file, a declined read-only
// question) or, on a failure of the command line, the run.
void read_options(int argc, char** argv, int edit = 0);

// The edits the run makes: one per name given, at least one (with no name
// one is asked for).
int edit_count();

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
