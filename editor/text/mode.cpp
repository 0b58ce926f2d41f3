// When the text is read as UTF-8.
#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "editor/text/text.h"

namespace text {

namespace {

int locale_is_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

int setting_is(const char* setting, const char* value) {
  return setting != nullptr && std::strcmp(setting, value) == 0;
}

}  // namespace

void choose_mode(const char* neb_utf8, const char* neb_dos_lines) {
  std::setlocale(LC_CTYPE, "");
  if (setting_is(neb_utf8, "1")) {
    // The characters' classes and widths come from the locale: asked for
    // in another one, UTF-8 text takes the C library's own UTF-8 locale.
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    set_utf8(locale_is_utf8());
  } else if (setting_is(neb_utf8, "0") || setting_is(neb_dos_lines, "1")) {
    set_utf8(0);
  } else {
    set_utf8(locale_is_utf8());
  }
}

}  // namespace text
