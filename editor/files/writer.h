// Writing the buffer to the work file, the file-beginning cycle, and the end
// of an edit: the output takes its name, the starting file becomes the
// backup.  The starting file is never written; it is only renamed, and only
// once the work file is known to be complete.
#pragma once

#include <cstdint>

namespace files {

// files_state.output_failed: a write or a close of the work file failed;
// the work file is incomplete, nothing more is written to it, ^B is
// refused, and at the end nothing is renamed or deleted.  reopen_failed:
// "Error re-opening" was said; the edit went on read-only, and in_name
// names the file that holds the edits made up to that file beginning.

// Writes lines 1 to the last line (count >= 0) or to the line above the
// cursor (count < 0) to the work file, then empties the buffer (keeping the
// save buffer) or removes the written lines and compacts.  Nothing is
// written in read-only mode ("Empty buffer").  0 when a partial write frees
// too little room, or the lines could not be written (the buffer is kept).
[[nodiscard]] int write_buffer(int16_t count);

// Writes the whole buffer to the work file (in read-only mode it is
// dropped) and empties it, as write_buffer(1) does, but shows nothing: the
// lines go out with a part sent from the read-ahead, whose messages stand
// for theirs.  0 when the lines could not be written (the buffer is kept).
[[nodiscard]] int send_buffer();

// Writes lines 1 to first_kept - 1 to the work file (as write_buffer
// does, "Writing buffer"; in read-only mode they are dropped) and removes
// them: the lines from first_kept on stay, as lines 1 onward, and the next
// fill appends behind them.  The cursor is left off the buffer, as after
// write_buffer.  0 when the lines could not be written (the buffer is kept).
[[nodiscard]] int write_lines_before(int16_t first_kept);

// Writes the buffer and the whole rest of the input to the work file.
void copy_rest();

// The ^B command: finishes the work file and makes it the new input, so the
// buffer holds the top of the edited file again.  Returns what the refill
// returned, 0 on failure ("Can't: R/O", "Error re-opening").
[[nodiscard]] int file_beginning();

// The end of an edit, after copy_rest: closes the files, asks for an output
// name when there is none (and before replacing an existing file), keeps
// the starting file as the backup and gives the work file the output name.
// Nothing is renamed or deleted unless the work file was written and closed
// completely.  When the output cannot be completed or cannot take its name,
// it says where the starting file and the text are and ends the edit
// with status 1; otherwise it returns.
void finish_output();

// Renames old to new; on failure writes "OLD not renamed to NEW".  1 when
// renamed.
[[nodiscard]] int rename_file(const char* old_name, const char* new_name);

// The confirmed abort: closes the files, names an intermediate copy left by
// ^B, deletes the work file and ends the edit.  The starting file is
// never changed.
[[noreturn]] void abort_edit();

}  // namespace files
