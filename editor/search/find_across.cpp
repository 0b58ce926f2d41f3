// Find across the file: the buffer is written out and the next part of the
// input read in until the pattern turns up or the file ends.
#include "editor/files/progress.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"

namespace search {

namespace {

// The parts after the buffer, one after the other.
int search_on(int16_t n) {
  for (;;) {
    // A failed write keeps the text in the buffer; its message is shown and
    // the search ends there rather than reading over unwritten text.
    if (!files::write_buffer(1)) return 0;
    if (!files::fill_buffer()) {
      screen::clear_screen();
      screen::show_error("Search fails");
      return 0;
    }
    files::progress_step();
    if (find(n, 0)) {
      screen::redraw_window();
      return 1;
    }
  }
}

}  // namespace

int find_across(int16_t n, int prompt) {
  if (n < 0) {
    screen::show_error("Search fails");
    return 0;
  }
  if (find(n, prompt)) return 1;
  files::progress_begin("Searching");
  int found = search_on(n);
  files::progress_end();
  return found;
}

}  // namespace search
