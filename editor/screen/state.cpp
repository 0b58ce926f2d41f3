// The window's state object, its view and its setters.
#include "config/record/record.h"
#include "editor/screen/own_state.h"
#include "editor/screen/window.h"

namespace screen {

// The setters store a value here or in the configuration record without checking its range or
// drawing anything; home_row() limits the home line when it is used.
window_state own_window;
const window_state& window = own_window;

void set_scroll_window(int16_t n) { own_window.scroll_window = n; }
void set_draw_col(int16_t col) { own_window.draw_col = col; }
void set_window_shown(bool shown) { own_window.window_shown = shown; }

void set_cur_line_row(int16_t row) { config::cur_line_row = row; }
void set_home_line(int16_t line) { config::home_line = line; }
void set_left_column(int16_t column) { config::left_column = column; }

// Both scaled_rows become invalid too, so the next scale_rows starts from the values then in
// force.
void reset_window_state() { own_window = {}; }

}  // namespace screen
