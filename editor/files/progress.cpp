// The progress line of long jobs over the input file.  It is drawn straight
// into the screen's last row, past the output layer: it must show even while
// screen updating is off (a repeat loop, a command file), and it must leave
// the editor's own idea of the screen and the cursor untouched, so that the
// screen ends exactly as it would have without it.
#include "editor/files/progress.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace files {

namespace {

constexpr int blocks_per_look = 8;      // blocks between two looks at the clock
constexpr uint64_t quiet_ms = 1000;     // no line for a job shorter than this
constexpr uint64_t update_ms = 250;     // the line a few times a second

// The row kept is only given back while it still holds the line drawn.

void write_row(const uint8_t* chars, uint8_t attr, int width) {
  uint8_t row = uint8_t(platform::screen_rows - 1);
  for (int c = 0; c < width; ++c) {
    platform::bios_set_cursor(0, row, uint8_t(c));
    platform::bios_write_char_attr(0, chars[c], attr, 1);
  }
}

void keep_last_row() {
  int row = platform::screen_rows - 1;
  own_files.progress.kept_width = platform::screen_columns;
  for (int c = 0; c < own_files.progress.kept_width; ++c)
    own_files.progress.kept[c] = platform::screen_cell_at(row, c);
}

int last_row_still_drawn() {
  int row = platform::screen_rows - 1;
  if (platform::screen_columns != own_files.progress.kept_width) return 0;
  for (int c = 0; c < own_files.progress.kept_width; ++c)
    if (platform::screen_char(row, c) != uint8_t(own_files.progress.drawn[c])) return 0;
  return 1;
}

// Not for an input whose size the system does not tell (a pipe, a device).
void draw_line() {
  platform::dos_file_state state{};
  if (!platform::dos_state(own_files.in_file, state) || state.size <= 0) return;
  uint64_t size = uint64_t(state.size);
  uint64_t done = state.read_to > 0 ? uint64_t(state.read_to) : 0;
  if (done > size) done = size;
  int percent = size > 0 ? int(done * 100 / size) : 0;
  int width = platform::screen_columns;
  char text[platform::max_screen_columns + 64];
  std::snprintf(text, sizeof text, "%s: %d%% (%llu of %llu bytes)", own_files.progress.job, percent,
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(size));
  uint8_t row_chars[platform::max_screen_columns];
  size_t length = std::strlen(text);
  for (int c = 0; c < width; ++c) row_chars[c] = size_t(c) < length ? uint8_t(text[c]) : ' ';
  // What the row holds now is what it must hold again after the job, unless
  // it is still the line drawn last time.
  if (!own_files.progress.shown || !last_row_still_drawn()) keep_last_row();
  own_files.progress.shown = true;
  uint8_t crow, ccol;
  platform::screen_cursor(crow, ccol);
  write_row(row_chars, 0x07, width);
  std::memcpy(own_files.progress.drawn, row_chars, size_t(width));
  own_files.progress.drawn[width] = 0;
  platform::bios_set_cursor(0, crow, ccol);
  platform::show_screen_now();
}


}  // namespace

const char* progress_line() { return own_files.progress.shown ? own_files.progress.drawn : ""; }

void progress_begin(const char* what) {
  own_files.progress.job = what;
  own_files.progress.blocks = 0;
  own_files.progress.shown = false;
  own_files.progress.started = platform::clock_ms();
}

void progress_step() {
  if (own_files.progress.job == nullptr || ++own_files.progress.blocks < blocks_per_look) return;
  own_files.progress.blocks = 0;
  // Teletype lines have no message row to show it on.
  if (screen::output.tty_mode || own_files.in_file == nullptr) return;
  uint64_t now = platform::clock_ms();
  if (now - own_files.progress.started < quiet_ms ||
      (own_files.progress.shown && now - own_files.progress.shown_at < update_ms))
    return;
  own_files.progress.shown_at = now;
  draw_line();
}

void progress_block() {
  if (own_files.progress.job == nullptr) return;
  own_files.progress.blocks = blocks_per_look - 1;
  progress_step();
}

void progress_end() {
  if (own_files.progress.shown && last_row_still_drawn()) {
    uint8_t crow, ccol;
    platform::screen_cursor(crow, ccol);
    for (int c = 0; c < own_files.progress.kept_width; ++c)
      platform::screen_put_cell(platform::screen_rows - 1, c, own_files.progress.kept[c]);
    platform::bios_set_cursor(0, crow, ccol);
  }
  own_files.progress.job = nullptr;
  own_files.progress.shown = false;
}

}  // namespace files
