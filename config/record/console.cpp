// The companion programs' console lines, through DOS character output.
#include "config/record/console.h"

#include "platform/platform.h"

namespace config {

void print_text(const char* text) { platform::console_write(text); }

void print_line(const char* text) {
  platform::console_write(text);
  platform::console_putc('\n');
}

void clear_console() {
  for (int i = 0; i < 25; ++i) platform::console_putc('\n');
}

}  // namespace config
