// The file layer's state: the names of the edit, the open files, the line
// ends, the input check's facts, the flags, the read-ahead and the smaller
// parts' working state, in one object.  Others read it through files_state
// and change it only through the file layer's named functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace files {

// Longest file name: as long as the system takes a path (PATH_MAX less its
// 0), so that a name from the command line is never refused or cut short
// where the system would take it.  Every name buffer holds name_max + 1
// bytes.  Names typed at a prompt keep the reply line's own limit
// (input::reply_name_max).
constexpr int name_max = 4095;

// Bytes read from in_file at a time.
constexpr size_t ahead_size = 1 << 17;

// The number of 64-bit words a stop map of n bytes takes.
constexpr size_t stop_words(size_t n) { return (n + 63) / 64; }

// The edit's line ends: CR LF (the DOS rules), or LF text.
enum class line_ends { crlf, lf };

// Why a line cannot be held in the store.
enum class why_refused { bytes, length };

// The read-ahead of the input open now: bytes[next] to bytes[end - 1] are
// read but not yet used.
struct read_ahead {
  uint8_t bytes[ahead_size];
  size_t next = 0;
  size_t end = 0;
  // Every stop of the block is a line end, as in a plain text file.
  bool only_line_ends = false;
  // The block's stop map (one bit a byte), and in CR LF text its LFs.
  uint64_t stops[stop_words(ahead_size)];
  uint64_t lfs[stop_words(ahead_size)];
  // A read of the current input failed (reported once).
  bool read_error_seen = false;
};

// The progress line of a long job over the input.
struct progress_state {
  const char* job = nullptr;  // the job's name; nullptr when none runs
  int blocks = 0;             // blocks since the clock was last looked at
  uint64_t started = 0;       // when the job began (ms)
  uint64_t shown_at = 0;      // when the line was last drawn (ms)
  bool shown = false;         // the line is drawn during this job
  // The last row before the line was first drawn (whole cells), and the
  // line as last drawn.
  platform::screen_cell kept[platform::max_screen_columns];
  int kept_width = 0;
  char drawn[platform::max_screen_columns + 1] = {};
};

// What the input check knows of the input and the starting file.
struct input_facts {
  // The input's size and time of change at its first read.
  bool state_taken = false;
  platform::dos_file_state first_state = {};
  // The input open now was found changed.
  bool this_input_changed = false;
  // The starting file as its first read found it.
  bool start_id_taken = false;
  platform::dos_file_id start_id = {};
  // The message about the change, until it has been shown after the command.
  char change_message[80] = {};
  bool change_message_pending = false;
};

struct edit_files {
  // The name the edit was started with; empty when the edit created a new file.
  char orig_name[name_max + 1] = {};
  // The file open as input: orig_name, or the previous work file after ^B.
  char in_name[name_max + 1] = {};
  // The output work file (NAME.$$1 or NAME.$$2); empty in read-only mode.
  char work_name[name_max + 1] = {};
  // The name the output finally takes; empty in read-only mode or when it is
  // still to be asked for at the end.
  char dest_name[name_max + 1] = {};

  // The open input file (nullptr for a new file, or after it failed).
  platform::dos_file* in_file = nullptr;
  // The open work file (nullptr in read-only mode, or after it failed).
  platform::dos_file* out_file = nullptr;

  // Nothing is written; the starting file stays as it is.
  bool read_only = false;
  // The edit started on a file that did not exist; there is no input.
  bool new_file = false;
  // The input has been read to its end; fill_buffer then reads nothing.
  bool input_eof = false;
  // The replaced starting file is kept as NAME.BAK (option -b, the default).
  bool keep_backup = true;
  // The work files are in the user's private folder, as the starting
  // file's directory could not take them; the output is copied in place.
  bool work_elsewhere = false;
  // Free bytes that must remain above the text before another line is read:
  // 3000, or 9000 with -s.
  uint16_t read_reserve = 3000;

  // The edit's line ends, chosen by the starting file (line_ends.h).
  line_ends ends = line_ends::crlf;

  // The input was found changed: nothing more is read from it, and at the
  // end the output stays in the work file.
  bool input_changed = false;
  // The change was found before the input was read to its end.
  bool input_cut_short = false;
  // The name of the input that was found changed.
  char changed_name[name_max + 1] = {};
  input_facts check;

  // A line that cannot be held was met in an edit: fill_buffer reads
  // nothing more, and copy_rest copies it and the rest unchanged.
  bool input_held = false;
  // Lines read from the current input so far (the number of the last one).
  int32_t input_line_number = 0;
  // The part of a line read from the input but not stored (a line waiting
  // for the next fill, or one that can never be held), outside the store.
  uint8_t held_text[65536 + 2];
  uint32_t held_length = 0;
  bool line_pending = false;
  // The first fill of the edit has not begun yet; first_fill while it runs.
  bool first_fill_pending = true;
  bool first_fill = false;
  // Why the line last refused cannot be held.
  why_refused refused_why = why_refused::length;
  // Why the input is held, shown again whenever more is asked for.
  char held_message[120] = {};

  // A write or a close of the work file failed: the work file is incomplete.
  bool output_failed = false;
  // "Error re-opening": the edit went on read-only; in_name holds the edits.
  bool reopen_failed = false;

  // NAME.rec. of the edited file; empty before its name is settled.
  char recovery_stem[name_max + 8] = {};

  // The scanner way map_stops uses; -1: the widest this CPU runs, chosen at
  // the first scan.
  int scan_way = -1;

  read_ahead ahead;
  progress_state progress;
};

// The file layer's state as others read it.
extern const edit_files& files_state;

}  // namespace files
