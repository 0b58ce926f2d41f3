// The configuration record: where every field lies, the built-in values, the
// loader and the record as it stands in the built executables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../companion_run.h"
#include "config/record/record.h"

namespace {

using companion_test::make_temp_dir;
using companion_test::read_file;
using companion_test::remove_dir;
using companion_test::write_file;

// Checks one global 523-byte record through its named fields, its raw bytes and the structure of
// built-in values, and then in the built program files. The expected bytes come from literal
// tables, which are expanded into a full image and compared byte by byte, so a failure names the
// offset. The loader tests write a file into a temporary directory, load it, and overlay the bytes
// it should deliver on the record's earlier state. Because loads and field writes change shared
// state, the fixture resets the record before and after each test.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::reset_config_state();
    dir = make_temp_dir();
  }
  void TearDown() override {
    config::reset_config_state();
    remove_dir(dir);
  }
  std::string dir;
};

// The distance is counted from the first record byte, which lies after the six-byte marker, so the
// marker's own start would give -6. The subtraction is meaningful only for addresses inside the
// same block.
int offset_of(const void* field) {
  return static_cast<int>(static_cast<const uint8_t*>(field) - config::record_bytes());
}

// ---- Layout -------------------------------------------------------------

struct field_place {
  const char* name;
  const void* address;  // through the field's named reference
  // Measured with sizeof on the named reference, which yields the size of the field referred to
  // and not that of a pointer. The two numbers after it are the literal expectations.
  size_t size;
  int offset;
  size_t expected_size;
};

// Besides checking each offset and size, the walk shows that the fields tile the record: each must
// start exactly where the one before it ended.
TEST_F(RecordTest, EveryNamedFieldStandsAtItsOffset) {
  using namespace config;
  // The entries must stay in ascending record order, since the gap check compares each one with
  // the end of its predecessor. A new field needs its row at the right place, and later offsets
  // move with it.
  const field_place places[] = {
      {"cfg_addr_col_offset", &cfg_addr_col_offset, sizeof cfg_addr_col_offset, 0, 2},
      {"cfg_addr_row_offset", &cfg_addr_row_offset, sizeof cfg_addr_row_offset, 2, 2},
      {"cfg_addr_decimal", &cfg_addr_decimal, sizeof cfg_addr_decimal, 4, 1},
      {"cfg_term_name", &cfg_term_name, sizeof cfg_term_name, 5, 12},
      {"cfg_addr_order", &cfg_addr_order, sizeof cfg_addr_order, 17, 1},
      {"cfg_addr_lead", &cfg_addr_lead, sizeof cfg_addr_lead, 18, 8},
      {"cfg_addr_mid", &cfg_addr_mid, sizeof cfg_addr_mid, 26, 8},
      {"cfg_addr_tail", &cfg_addr_tail, sizeof cfg_addr_tail, 34, 8},
      {"cfg_error_on", &cfg_error_on, sizeof cfg_error_on, 42, 8},
      {"cfg_error_off", &cfg_error_off, sizeof cfg_error_off, 50, 8},
      {"cfg_reverse_scroll", &cfg_reverse_scroll, sizeof cfg_reverse_scroll, 58, 8},
      {"cfg_term_init", &cfg_term_init, sizeof cfg_term_init, 66, 20},
      {"cfg_term_reset", &cfg_term_reset, sizeof cfg_term_reset, 86, 20},
      {"cfg_scroll_forward", &cfg_scroll_forward, sizeof cfg_scroll_forward, 106, 8},
      {"cfg_erase_eol", &cfg_erase_eol, sizeof cfg_erase_eol, 114, 8},
      {"cfg_erase_eos", &cfg_erase_eos, sizeof cfg_erase_eos, 122, 8},
      {"cfg_insert_mode_off", &cfg_insert_mode_off, sizeof cfg_insert_mode_off, 130, 8},
      {"cfg_insert_mode_on", &cfg_insert_mode_on, sizeof cfg_insert_mode_on, 138, 8},
      {"cfg_insert_line", &cfg_insert_line, sizeof cfg_insert_line, 146, 8},
      {"cfg_delete_line", &cfg_delete_line, sizeof cfg_delete_line, 154, 8},
      {"cfg_spare_ctl", &cfg_spare_ctl, sizeof cfg_spare_ctl, 162, 32},
      {"cfg_home_line", &cfg_home_line, sizeof cfg_home_line, 194, 2},
      {"cfg_scroll_window", &cfg_scroll_window, sizeof cfg_scroll_window, 196, 2},
      {"cfg_find_exact", &cfg_find_exact, sizeof cfg_find_exact, 198, 2},
      {"cfg_ctrlz_eof", &cfg_ctrlz_eof, sizeof cfg_ctrlz_eof, 200, 2},
      {"cfg_autoindent", &cfg_autoindent, sizeof cfg_autoindent, 202, 2},
      {"cfg_command_log", &cfg_command_log, sizeof cfg_command_log, 204, 2},
      {"cfg_erase_char", &cfg_erase_char, sizeof cfg_erase_char, 206, 1},
      {"cfg_window_lines", &cfg_window_lines, sizeof cfg_window_lines, 207, 2},
      {"cfg_screen_cols", &cfg_screen_cols, sizeof cfg_screen_cols, 209, 2},
      {"cfg_screen_lines", &cfg_screen_lines, sizeof cfg_screen_lines, 211, 2},
      {"screen_col", &screen_col, sizeof screen_col, 213, 2},
      {"screen_row", &screen_row, sizeof screen_row, 215, 2},
      {"cur_line_row", &cur_line_row, sizeof cur_line_row, 217, 2},
      {"home_line", &home_line, sizeof home_line, 219, 2},
      {"cfg_tab_width", &cfg_tab_width, sizeof cfg_tab_width, 221, 2},
      {"left_column", &left_column, sizeof left_column, 223, 2},
      {"cfg_wrap_width", &cfg_wrap_width, sizeof cfg_wrap_width, 225, 2},
      {"cfg_spare_word", &cfg_spare_word, sizeof cfg_spare_word, 227, 2},
      {"cfg_syn_keys", &cfg_syn_keys, sizeof cfg_syn_keys, 229, 20},
      {"cfg_syn_cmds", &cfg_syn_cmds, sizeof cfg_syn_cmds, 249, 20},
      {"cfg_fkey_escape", &cfg_fkey_escape, sizeof cfg_fkey_escape, 269, 1},
      {"cfg_fkey_codes", &cfg_fkey_codes, sizeof cfg_fkey_codes, 270, 50},
      {"cfg_fkey_values", &cfg_fkey_values, sizeof cfg_fkey_values, 320, 50},
      {"cfg_key_table", &cfg_key_table, sizeof cfg_key_table, 370, 54},
      {"cfg_user_wild_set", &cfg_user_wild_set, sizeof cfg_user_wild_set, 424, 40},
      {"cfg_wild_cards", &cfg_wild_cards, sizeof cfg_wild_cards, 464, 1},
      {"recent_cmds", &recent_cmds, sizeof recent_cmds, 465, 16},
      {"recent_cmd_index", &recent_cmd_index, sizeof recent_cmd_index, 481, 2},
      {"cfg_default_c_arg", &cfg_default_c_arg, sizeof cfg_default_c_arg, 483, 40},
  };
  // Running end of the fields seen so far. For example, cfg_term_name at 5 with 12 bytes sets it
  // to 17, where cfg_addr_order has to begin.
  int next = 0;
  for (const field_place& p : places) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(offset_of(p.address), p.offset);
    EXPECT_EQ(p.size, p.expected_size);
    EXPECT_EQ(p.offset, next) << "a gap or an overlap before the field";
    // The end is rebuilt from the expected offset and the measured size, so one field of the wrong
    // size also fails the entry after it but does not upset the rest of the table.
    next = p.offset + static_cast<int>(p.size);
  }
  // The last field ends at 483 + 40 = 523. With the six marker bytes that makes the 529 checked
  // next, which leaves no room for padding.
  EXPECT_EQ(next, config::record_size);
  EXPECT_EQ(sizeof config::config_block, 529u);
  // The explicit length of 6 compares just the marker bytes, so the field needs no terminating
  // NUL.
  EXPECT_EQ(std::string(config::cfg_marker, 6), std::string("#####") + ":");
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&config::config_block) + 6, config::record_bytes());
}

// ---- Built-in values ----------------------------------------------------

struct builtin_value {
  // Start of a run of bytes in the record, counted like the offsets in the layout table.
  int offset;
  std::vector<uint8_t> bytes;  // everything not listed is 0
};

// Lays the listed runs over a zeroed image. Words are written low byte first: {25, 0} at 207 is
// the value 25. Texts rely on the zero fill for their end: the 18 characters at 483 stop at 500,
// and 501 to 522 stay 0.
std::vector<uint8_t> builtin_image() {
  const builtin_value values[] = {
      {0, {31, 0}},                        // cfg_addr_col_offset
      {2, {31, 0}},                        // cfg_addr_row_offset
      {5, {'I', 'B', 'M', '-', 'P', 'C'}}, // cfg_term_name
      {17, {'l'}},                         // cfg_addr_order
      {18, {18}},                          // cfg_addr_lead
      {42, {16}},                          // cfg_error_on
      {50, {14}},                          // cfg_error_off
      {58, {3}},                           // cfg_reverse_scroll
      {106, {10}},                         // cfg_scroll_forward
      {114, {1}},                          // cfg_erase_eol
      {122, {2}},                          // cfg_erase_eos
      {130, {20}},                         // cfg_insert_mode_off
      {138, {19}},                         // cfg_insert_mode_on
      {146, {3}},                          // cfg_insert_line
      {154, {6}},                          // cfg_delete_line
      {162, {4}}, {170, {5}}, {178, {11}}, {186, {12}},  // cfg_spare_ctl
      {194, {16, 0}},                      // cfg_home_line
      {206, {8}},                          // cfg_erase_char
      {207, {25, 0}},                      // cfg_window_lines
      {209, {80, 0}},                      // cfg_screen_cols
      {211, {25, 0}},                      // cfg_screen_lines
      {221, {8, 0}},                       // cfg_tab_width
      {227, {1, 0}},                       // cfg_spare_word
      {229, {' ', 13, '[', ']'}},          // cfg_syn_keys
      {249, {'r', 'd', '{', '{'}},         // cfg_syn_cmds
      {270, {'G', 'H', 'I', 'K', 'M', 'O', 'R', 'S', 'P', 'Q', ';'}},   // cfg_fkey_codes
      {320, {'b', 21, 'h', 'l', 'r', 'e', 'i', 11, 4, 'p', '&'}},       // cfg_fkey_values
      {370, {0,   'r', 'l', 'd', 'u', 4,   21,  8,   'k', 'i', 11,  '"', '\'', ',',
             '.', 'f', 6,   'p', 'b', 'e', 2,   'v', 'o', '/', 's', 'g', 23,   25,
             24,  ';', '&', 'm', ':', '=', 7,   9,   '{', 'a', 16,  '?', 'h', 20,   'c',
             'j', 't', 'n', 14,  15,  5,   18,  '#', '*', '(', ')'}},  // cfg_key_table
      {464, {1}},                          // cfg_wild_cards
      {483, {'-', 'c', '=', '\\', 'b', 'i', 'n', '\\', 'c', 'o', 'n', 'f', 'i', 'g', '.', 'n',
             'e', 'b'}},                   // cfg_default_c_arg
  };
  std::vector<uint8_t> image(config::record_size, 0);
  // Indexing is unchecked, so a run must end within record_size. If two runs overlapped, the later
  // one would win silently.
  for (const builtin_value& v : values)
    for (size_t i = 0; i < v.bytes.size(); ++i) image[v.offset + i] = v.bytes[i];
  return image;
}

// Returns an empty string when the bytes agree, which is what callers compare with. Each mismatch
// adds its offset, the found value and the wanted one, all in decimal: a 4 in place of the 8 at
// 221 reads " @221: 4 not 8". The length comes from the wanted image alone, so got must point to
// at least that many bytes.
std::string hex_differences(const std::vector<uint8_t>& want, const uint8_t* got) {
  std::string text;
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i])
      text += " @" + std::to_string(i) + ": " + std::to_string(got[i]) + " not " +
              std::to_string(want[i]);
  return text;
}

TEST_F(RecordTest, BuiltInRecordHoldsTheTableValuesByteForByte) {
  const std::vector<uint8_t> image = builtin_image();
  EXPECT_EQ(hex_differences(image, config::record_bytes()), "");
  const config::config_fields fields = config::builtin_config_fields();
  // Reading the structure as raw bytes also requires its members to be packed in record order;
  // padding would shift everything behind it.
  EXPECT_EQ(hex_differences(image, reinterpret_cast<const uint8_t*>(&fields)), "");
}

TEST_F(RecordTest, WordFieldsReadAndWriteLittleEndianAndWrap) {
  EXPECT_EQ(config::cfg_window_lines, 25);
  // As a 16-bit word -2 is 0xFFFE, so 0xFE must lie at 221 and 0xFF at 222.
  config::cfg_tab_width = static_cast<int16_t>(-2);
  EXPECT_EQ(config::record_bytes()[221], 0xFE);
  EXPECT_EQ(config::record_bytes()[222], 0xFF);
  config::left_column = 32767;
  // One past 32767 must come back as -32768: the field holds 16 bits and wraps instead of
  // saturating.
  ++config::left_column;
  EXPECT_EQ(config::left_column, -32768);
  config::reset_config_state();
  EXPECT_EQ(config::cfg_tab_width, 8);
  EXPECT_EQ(config::left_column, 0);
}

// ---- Loading a configuration file ---------------------------------------

// A file whose byte i is a value no built-in field holds at that place.
std::string numbered_file(size_t size) {
  // Values run from 1 to 251 and are never 0, so a delivered byte differs from zero fill. Since 7
  // and 251 share no factor, the first 251 bytes are all different, and a byte landing in the
  // wrong place shows. Byte 0 is 4, byte 1 is 11, and byte 36 wraps round to 5.
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251 + 1);
  return bytes;
}

// The same formula as in numbered_file, in unsigned form for comparing with record bytes. The two
// must be changed together.
uint8_t file_byte(size_t i) { return static_cast<uint8_t>((i * 7 + 3) % 251 + 1); }

// Where each file byte lands: file offset, record offset, count.
struct file_place {
  int file_offset;
  int record_offset;
  int count;
};
// The file offsets run without a gap from 0 to 202, while the record offsets jump about, because
// the file has its own order. Among the single bytes, 269 and 464 are whole one-byte fields; the
// others are the low bytes of words, whose high bytes the file does not supply.
const file_place file_places[] = {
    {0, 370, 54},  {54, 229, 20}, {74, 249, 20}, {94, 270, 50}, {144, 320, 50},
    {194, 269, 1}, {195, 202, 1}, {196, 194, 1}, {197, 196, 1}, {198, 198, 1},
    {199, 225, 1}, {200, 464, 1}, {201, 204, 1}, {202, 200, 1},
};

struct load_case {
  size_t size;
  config::config_load_result result;
  int bytes_taken;  // the file bytes that reach the record
};

// Too short is a result code, not a rollback: the bytes that were present stay in the record. With
// 202 bytes only the last place, record offset 200, keeps its earlier value; with 204 the extra
// byte is ignored.
TEST_F(RecordTest, LoaderTakesExactly203BytesAndRejectsShorterFiles) {
  const load_case cases[] = {
      {203, config::config_loaded, 203},
      {204, config::config_loaded, 203},
      {202, config::config_too_short, 202},
      {0, config::config_too_short, 0},
  };
  for (const load_case& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
    // The previous case has loaded its bytes into the record, so without this reset they would
    // enter the snapshot and could hide a byte that was not delivered.
    config::reset_config_state();
    const std::vector<uint8_t> before(config::record_bytes(), config::record_bytes() + 523);
    const std::string name = dir + "/config.neb";
    write_file(name, numbered_file(c.size));
    int16_t log_flag = 0;
    EXPECT_EQ(config::load_config_file(name.c_str(), log_flag), c.result);

    std::vector<uint8_t> want = before;
    // Starts from the snapshot and replaces only what the file was long enough to give, so the
    // comparison also catches writes outside the listed places.
    for (const file_place& p : file_places)
      for (int i = 0; i < p.count; ++i)
        if (p.file_offset + i < c.bytes_taken) want[p.record_offset + i] = file_byte(p.file_offset + i);
    EXPECT_EQ(hex_differences(want, config::record_bytes()), "");
  }
}

TEST_F(RecordTest, MissingFileChangesNothing) {
  // A nonzero start value, so that clearing the flag on a failed open would be noticed.
  int16_t log_flag = 5;
  const std::string name = dir + "/none.neb";
  EXPECT_EQ(config::load_config_file(name.c_str(), log_flag), config::config_not_opened);
  EXPECT_EQ(log_flag, 5);
  EXPECT_EQ(hex_differences(builtin_image(), config::record_bytes()), "");
}

TEST_F(RecordTest, OneByteValuesReplaceOnlyTheLowByte) {
  std::string bytes(203, '\0');
  bytes[196] = 7;                        // home display line
  bytes[199] = static_cast<char>(200);   // wrap width
  bytes[195] = 1;                        // autoindent
  // The high bytes are set beforehand to tell a byte store from a word store: file byte 7 must
  // turn 0x0500 into 0x0507, where a word store would leave 0x0007.
  config::cfg_home_line = 0x0500;
  config::cfg_autoindent = static_cast<int16_t>(0x7F00);
  const std::string name = dir + "/config.neb";
  write_file(name, bytes);
  int16_t log_flag = 0;
  ASSERT_EQ(config::load_config_file(name.c_str(), log_flag), config::config_loaded);
  EXPECT_EQ(config::cfg_home_line, 0x0507);
  EXPECT_EQ(config::cfg_autoindent, 0x7F01);
  // The high byte is still the built-in 0, so 200 reads as a positive number; sign extension of
  // the byte would give -56.
  EXPECT_EQ(config::cfg_wrap_width, 200);
}

TEST_F(RecordTest, CommandLogByteLandsInTheCallersFlagAndTheRecord) {
  struct log_case {
    int16_t flag_before;
    uint8_t file_byte;
    int16_t flag_after;
  };
  // The last case separates the two targets. The flag keeps its high byte and becomes 0x0101, and
  // the record must hold that too although its word was 0 after the reset, so it receives the
  // whole flag and not just the file byte.
  const log_case cases[] = {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}, {0x0100, 1, 0x0101}};
  for (const log_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flag_before) + " with file byte " + std::to_string(c.file_byte));
    config::reset_config_state();
    std::string bytes(203, '\0');
    bytes[201] = static_cast<char>(c.file_byte);
    const std::string name = dir + "/config.neb";
    write_file(name, bytes);
    int16_t log_flag = c.flag_before;
    ASSERT_EQ(config::load_config_file(name.c_str(), log_flag), config::config_loaded);
    EXPECT_EQ(log_flag, c.flag_after);
    EXPECT_EQ(config::cfg_command_log, c.flag_after);
  }
}

// ---- The record in the built editors ------------------------------------

TEST_F(RecordTest, EachBuiltEditorHoldsTheMarkerOnceWithTheBuiltInRecord) {
  // Joined at run time into the same six bytes that the layout test expects at the start of the
  // block.
  const std::string marker = std::string("####") + "#:";
  const config::config_fields builtin = config::builtin_config_fields();
  // The length is passed explicitly because the record is full of zero bytes, at which a plain C
  // string would end.
  const std::string record(reinterpret_cast<const char*>(&builtin), config::record_size);
  for (const char* program : {"/neb", "/variant-b/neb"}) {
    SCOPED_TRACE(program);
    const std::string image = read_file(companion_test::binary_dir() + program);
    // A missing or empty program file fails the test instead of skipping it, and ends it before
    // the next program is looked at.
    ASSERT_FALSE(image.empty()) << "the editor has not been built";
    const size_t at = image.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Searching on from at + 1 finds any further copy, which would make the record's place in the
    // file ambiguous.
    EXPECT_EQ(image.find(marker, at + 1), std::string::npos) << "a second marker";
    // Stops here if the record would run past the end of the file, so the substr below gets a
    // valid start and its full 523 bytes.
    ASSERT_GE(image.size(), at + 6 + config::record_size);
    EXPECT_EQ(image.substr(at + 6, config::record_size), record);
    // A "#" just ahead would hide the marker from the installer's search.
    EXPECT_TRUE(at == 0 || image[at - 1] != '#');
  }
}

}  // namespace
