// Text for the terminal or standard error: every control byte of a name is
// shown as a visible escape, in a UTF-8 locale and in a locale of one byte
// a character, while the rest of the text stays as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

struct shown_case {
  const char* what;
  std::string text;
  std::string utf8;    // shown in a UTF-8 locale
  std::string single;  // shown in a locale of one byte a character
};

TEST(ShownSafely, ControlBytesAreEscapedInEveryLocale) {
  const shown_case cases[] = {
      {"plain", "notes.txt", "notes.txt", "notes.txt"},
      {"ESC and a clear", "a\x1b[2Jb", "a^[[2Jb", "a^[[2Jb"},
      {"NUL is the end", std::string("a\0b", 3), "a", "a"},
      {"every C0 byte", "\x01\x07\x08\x09\x0a\x0d\x1f", "^A^G^H^I^J^M^_", "^A^G^H^I^J^M^_"},
      {"DEL", "x\x7fy", "x^?y", "x^?y"},
      {"a lone C1 byte", "x\x9b" "2J", "x\\x9b2J", "x\\x9b2J"},
      {"C1 written in UTF-8", "x\xc2\x9b" "2J", "x\\x9b2J", "x\xc2\\x9b2J"},
      {"C1 at the edges", "\xc2\x80\xc2\x9f\xc2\xa0", "\\x80\\x9f\xc2\xa0", "\xc2\\x80\xc2\\x9f\xc2\xa0"},
      {"UTF-8 letters stay", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\\x82\xac \xf0\\x9f\\x98\\x80"},
      {"a cut UTF-8 character", "a\xe2\x82", "a\\xe2\\x82", "a\xe2\\x82"},
      {"an overlong form", "\xc0\xaf\xe0\x80\x9b", "\\xc0\\xaf\\xe0\\x80\\x9b", "\xc0\xaf\xe0\\x80\\x9b"},
      {"a Latin-1 letter", "\xe9t\xe9", "\\xe9t\\xe9", "\xe9t\xe9"},
  };
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved != nullptr ? saved : "";
  for (const shown_case& c : cases) {
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(platform::shown_safely(c.text.c_str()), c.utf8) << c.what;
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(platform::shown_safely(c.text.c_str()), c.single) << c.what;
  }
  if (saved != nullptr)
    setenv("LC_ALL", before.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(platform::shown_safely(nullptr), "");
}

}  // namespace
