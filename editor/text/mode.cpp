// When the text is read as UTF-8.
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "editor/text/text.h"

namespace text {

namespace {

int locale_is_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

int env_is(const char* name, const char* value) {
  const char* text = std::getenv(name);
  return text != nullptr && std::strcmp(text, value) == 0;
}

}  // namespace

void choose_mode() {
  std::setlocale(LC_CTYPE, "");
  if (env_is("NEB_UTF8", "1")) {
    // The characters' classes and widths come from the locale: asked for
    // in another one, UTF-8 text takes the C library's own UTF-8 locale.
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    set_utf8(locale_is_utf8());
  } else if (env_is("NEB_UTF8", "0") || env_is("NEB_DOS_LINES", "1")) {
    set_utf8(0);
  } else {
    set_utf8(locale_is_utf8());
  }
}

}  // namespace text
