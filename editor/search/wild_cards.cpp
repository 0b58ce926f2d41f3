// The wild-card classes: each is a slice of one string of 70 characters.
#include "config/record/record.h"
#include "editor/search/search.h"

#include <cwctype>

#include "editor/text/text.h"

namespace search {

// Letters, digits, then the 34 other printable characters; with the text
// folded to lower case the whole string covers every printable character of
// the first 128 codes and the tab.
const char wild_chars[71] =
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    ".,?![]{}()<>'\"+-/*=@#$%^&_~`|\\ \t;:";

static const uint8_t* slice(int from) {
  return reinterpret_cast<const uint8_t*>(wild_chars) + from;
}

const uint8_t* wild_card_set(uint8_t c, int& len, int& fold) {
  len = 0;
  fold = 0;
  if (!config::cfg_wild_cards) return nullptr;
  fold = 1;
  switch (c) {
    case wc_letter: len = 26; return slice(0);
    case wc_digit: len = 10; return slice(26);
    case wc_alnum: len = 36; return slice(0);
    case wc_punct: len = 4; return slice(36);
    case wc_any: len = 70; return slice(0);
    case wc_other: len = 34; return slice(36);
    case wc_user: {
      // The user's set is taken as typed, up to its 0 byte and never past
      // the end of its field.
      const uint8_t* set = reinterpret_cast<const uint8_t*>(config::cfg_user_wild_set);
      int max = int(sizeof(config::cfg_user_wild_set));
      while (len < max && set[len] != 0) ++len;
      fold = 0;
      return set;
    }
    default:
      fold = 0;
      return nullptr;
  }
}

int utf8_in_class(uint8_t wild, const uint8_t* at, size_t left, int& length) {
  length = 1;
  if (wild == wc_user || !text::utf8() || at[0] < 0x80) return -1;
  char32_t ch;
  int columns;
  length = text::long_char(at, left, columns);
  // A byte that is no character of the text is in no class, as on the PC.
  if (length == 1 || text::decode(at, left, ch) == 0) return 0;
  wint_t w = static_cast<wint_t>(ch);
  switch (wild) {
    case wc_letter: return iswalpha(w) != 0;
    case wc_alnum: return iswalnum(w) != 0;
    case wc_punct: return iswpunct(w) != 0;
    case wc_other: return iswalnum(w) == 0;
    case wc_any: return 1;
    default: return 0;  // the digits are the ten of ASCII
  }
}

int in_set(uint8_t c, const uint8_t* set, int len) {
  for (int i = 0; i < len; ++i)
    if (set[i] == c) return 1;
  return 0;
}

}  // namespace search
