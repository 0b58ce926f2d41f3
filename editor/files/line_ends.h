// The edit's line ends.  The file's first LF decides: a bare LF makes it LF
// text (each LF ends a line, a CR is an ordinary character, and every line
// is written with LF), so a CR before that LF that is not right before it is
// a character of the first line.  A first LF after a CR (CR LF), or CRs and
// no LF at all, make it follow the DOS rules: a CR ends a line, the LF after
// it and an LF at the start of a line are dropped, and every line is written
// with CR LF.  A file with no line end at all (an empty one too) and a new
// file are LF text, as on any Linux system.  The starting file decides once
// for the whole edit; the files of the file-beginning cycle keep that
// choice.
//
// NEB_DOS_LINES=1 in the environment restores the original reading: every
// file read by the DOS rules (an LF file is then one long line) and new text
// written with CR LF.  NEB_NEW_LF=1, once needed for LF in new files, is
// still taken and makes a new file LF text even then.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/files/state.h"

namespace files {

// 1 when the edit's text is LF text, 0 for the DOS rules
// (files_state.ends).
inline bool lf_text() { return files_state.ends == line_ends::lf; }

// The byte that ends a line of the edit's text on disk.
inline uint8_t line_end_byte() { return lf_text() ? 10 : 13; }

// The line end written after every line: CR LF, or LF.
const uint8_t* line_break();
inline size_t line_break_size() { return lf_text() ? 1 : 2; }

// 1 when bytes[0, n) begin LF text: their first LF has no CR right before
// it, or they hold neither CR nor LF; and NEB_DOS_LINES does not ask for the
// DOS rules.  Bytes that hold a CR but no LF keep the DOS rules.
[[nodiscard]] int starts_lf_text(const uint8_t* bytes, size_t n);

// 1 when an LF met before any CR makes the file LF text (NEB_DOS_LINES not
// set): how a file read byte by byte decides.
int lf_text_allowed();

// The file's line ends as its first LF decides, looked at from byte `from`
// on without moving where the file is read: 1 for LF text (that LF has no
// CR right before it, or there is neither LF nor CR), 0 for the DOS rules;
// -1 when the file cannot be read so (a pipe).  `before` is the byte before
// `from` (0 at the start), `cr_before` 1 when a CR came before `from`.
// NEB_DOS_LINES is not looked at.
int lf_text_in_file(platform::dos_file* file, int64_t from, uint8_t before, int cr_before);

// 1 when new files are LF text: unless NEB_DOS_LINES=1, or with
// NEB_NEW_LF=1.
int new_files_lf();

}  // namespace files
