// The reading of bytes as characters: which bytes make one character, how
// many columns it takes, and where the character before a position starts.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/text/text.h"

namespace {

struct reading {
  std::vector<int> lengths;  // of each character, from the start
  std::vector<int> columns;  // of each
};

reading read(const std::string& bytes) {
  std::vector<uint8_t> lengths(bytes.size()), widths(bytes.size());
  size_t n = text::read_all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                            lengths.data(), widths.data());
  reading r;
  for (size_t i = 0; i < n; ++i) {
    r.lengths.push_back(lengths[i]);
    r.columns.push_back(widths[i]);
  }
  return r;
}

class TextReading : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    text::set_utf8(1);
  }
  void TearDown() override {
    text::set_utf8(0);
    std::setlocale(LC_CTYPE, "C");
  }
};

struct reading_case {
  const char* name;
  std::string bytes;
  std::vector<int> lengths;
  std::vector<int> columns;
};

TEST_F(TextReading, SequencesAndTheirColumns) {
  const std::vector<reading_case> cases = {
      {"ASCII, U+007F the last one-byte", "a\x7F", {1, 1}, {1, 1}},
      {"U+0080, the first two-byte, is a C1 control: its bytes", "\xC2\x80", {1, 1}, {1, 1}},
      {"U+00A0, the first two-byte shown", "\xC2\xA0", {2}, {1}},
      {"U+07FF, the last two-byte", "\xDF\xBF", {2}, {1}},
      {"U+0800, the first three-byte", "\xE0\xA0\x80", {3}, {1}},
      {"U+FFFD, three bytes", "\xEF\xBF\xBD", {3}, {1}},
      {"U+FFFF, the last three-byte, a noncharacter: its bytes", "\xEF\xBF\xBF", {1, 1, 1},
       {1, 1, 1}},
      {"U+10000, the first four-byte", "\xF0\x90\x80\x80", {4}, {1}},
      {"U+10FFFF, the last, unassigned: its bytes", "\xF4\x8F\xBF\xBF", {1, 1, 1, 1},
       {1, 1, 1, 1}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"lead bytes F5 to FF", "\xF5\x80\xFF", {1, 1, 1}, {1, 1, 1}},
      {"overlong two-byte slash", "\xC0\xAF", {1, 1}, {1, 1}},
      {"overlong two-byte C1", "\xC1\xBF", {1, 1}, {1, 1}},
      {"overlong three-byte", "\xE0\x9F\xBF", {1, 1, 1}, {1, 1, 1}},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"surrogate U+D800", "\xED\xA0\x80", {1, 1, 1}, {1, 1, 1}},
      {"surrogate U+DFFF", "\xED\xBF\xBF", {1, 1, 1}, {1, 1, 1}},
      {"U+D7FF just below the surrogates", "\xED\x9F\xBF", {1, 1, 1}, {1, 1, 1}},
      {"U+E000 just above them (private use)", "\xEE\x80\x80", {3}, {1}},
      {"stray continuation bytes", "\x80\xBF" "a", {1, 1, 1}, {1, 1, 1}},
      {"two-byte cut by the end of the buffer", "a\xC3", {1, 1}, {1, 1}},
      {"three-byte cut by the end of the buffer", "\xE6\x97", {1, 1}, {1, 1}},
      {"four-byte cut by the end of the buffer", "\xF0\x9F\x98", {1, 1, 1}, {1, 1, 1}},
      {"cut by a line's end byte", std::string("\xC3\0\xA9", 3), {1, 1, 1}, {1, 1, 1}},
      {"cut by another lead", "\xE2\x82\xC3\xA9", {1, 1, 2}, {1, 1, 1}},
      {"wide CJK", "\xE6\x97\xA5\xE8\xAA\x9E", {3, 3}, {2, 2}},
      {"wide four-byte emoji", "\xF0\x9F\x98\x80", {4}, {2}},
      {"combining acute after e: a column of its own", "e\xCC\x81", {1, 2}, {1, 1}},
      {"zero-width space: its bytes", "\xE2\x80\x8B", {1, 1, 1}, {1, 1, 1}},
      {"soft hyphen U+00AD", "\xC2\xAD", {2}, {1}},
      {"mixed text", "Gr\xC3\xBC\xC3\x9F" "e", {1, 1, 2, 2, 1}, {1, 1, 1, 1, 1}},
  };
  for (const reading_case& c : cases) {
    reading r = read(c.bytes);
    EXPECT_EQ(r.lengths, c.lengths) << c.name;
    EXPECT_EQ(r.columns, c.columns) << c.name;
  }
}

// Off, every byte is a character of its own, whatever the locale.
TEST_F(TextReading, OffEveryByteIsOne) {
  text::set_utf8(0);
  reading r = read("\xC3\xA9\xE6\x97\xA5");
  EXPECT_EQ(r.lengths, std::vector<int>(5, 1));
  const uint8_t bytes[] = {'a', 0xC3, 0xA9};
  EXPECT_EQ(text::char_before(bytes, 0, 3), 2u);
}

// From every position the character before starts where a reading from the
// start says it does; inside a character it is the byte before.
TEST_F(TextReading, StartOfTheCharacterBeforeAnyPosition) {
  const std::vector<std::string> texts = {
      "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
      "\xF0\x9F\x98\x80x\xF0\x90\x80\x80",
      "\x80\x80\x80\x80\xC3\xA9",           // continuation bytes before a character
      "\xC3\xA9\xA9\xA9",                    // and after one
      "\xE2\x82\xC3\xA9\xED\xA0\x80\xC2",   // cut, surrogate, cut at the end
      "e\xCC\x81\xE2\x80\x8B!",
  };
  // And strings of bytes that make sequences, broken ones and stray bytes
  // in every mix (a fixed seed: the same strings every run).
  std::vector<std::string> all = texts;
  const uint8_t pieces[] = {'a', 0x80, 0xBF, 0xC2, 0xC3, 0xA9, 0xE0, 0xE6, 0x97, 0xED, 0xA0,
                            0xF0, 0x9F, 0x98, 0xF4, 0x8F, 0xF5, 0xFF, 0xCC, 0x81};
  uint32_t seed = 12345;
  for (int k = 0; k < 500; ++k) {
    std::string t;
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245u + 12345u;
      t += char(pieces[(seed >> 16) % sizeof pieces]);
    }
    all.push_back(t);
  }
  for (const std::string& t : all) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(t.data());
    std::vector<size_t> starts;
    for (size_t at = 0; at < t.size(); at += text::char_length(p + at, t.size() - at))
      starts.push_back(at);
    starts.push_back(t.size());
    for (size_t k = 1; k < starts.size(); ++k)
      EXPECT_EQ(text::char_before(p, 0, starts[k]), starts[k - 1]) << "at " << starts[k];
    // Never before the first byte it may look at.
    EXPECT_EQ(text::char_before(p, t.size() - 1, t.size()), t.size() - 1);
  }
}

// Letters beyond ASCII, for words and wild cards.
TEST_F(TextReading, LettersBeyondAscii) {
  struct letter_case {
    std::string bytes;
    int letter, alnum, length;
  };
  const std::vector<letter_case> cases = {
      {"\xC3\xAF", 1, 1, 2},          // ï
      {"\xD0\x96", 1, 1, 2},          // Ж
      {"\xE6\x97\xA5", 1, 1, 3},      // 日
      {"\xC2\xAB", 0, 0, 2},          // «
      {"\xE2\x82\xAC", 0, 0, 3},      // €
      {"\xC3(", 0, 0, 1},             // a byte that is no character
  };
  for (const letter_case& c : cases) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    int length = 0;
    EXPECT_EQ(text::is_letter(p, c.bytes.size(), 0, length), c.letter) << c.bytes;
    EXPECT_EQ(text::is_letter(p, c.bytes.size(), 1, length), c.alnum) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
  }
}

// The choice at start-up.
TEST_F(TextReading, WhenItIsOn) {
  struct mode_case {
    const char* utf8;       // NEB_UTF8, or nullptr
    const char* dos_lines;  // NEB_DOS_LINES, or nullptr
    const char* locale;     // LC_ALL
    int on;
  };
  const std::vector<mode_case> cases = {
      {nullptr, nullptr, "C.UTF-8", 1},
      {nullptr, nullptr, "C", 0},
      {"1", nullptr, "C", 1},
      {"0", nullptr, "C.UTF-8", 0},
      {nullptr, "1", "C.UTF-8", 0},
      {"1", "1", "C.UTF-8", 1},
      {"2", nullptr, "C.UTF-8", 1},
  };
  for (const mode_case& c : cases) {
    if (c.utf8) setenv("NEB_UTF8", c.utf8, 1); else unsetenv("NEB_UTF8");
    if (c.dos_lines) setenv("NEB_DOS_LINES", c.dos_lines, 1); else unsetenv("NEB_DOS_LINES");
    setenv("LC_ALL", c.locale, 1);
    text::choose_mode(std::getenv("NEB_UTF8"), std::getenv("NEB_DOS_LINES"));
    EXPECT_EQ(text::utf8(), c.on) << (c.utf8 ? c.utf8 : "-") << " " << (c.dos_lines ? c.dos_lines : "-")
                                  << " " << c.locale;
  }
  unsetenv("NEB_UTF8");
  unsetenv("NEB_DOS_LINES");
  setenv("LC_ALL", "C", 1);
}

}  // namespace
