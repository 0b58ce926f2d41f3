// Random editing sessions: random buffers and random commands with counts
// of every size and sign, the store's invariants checked after each one,
// and round trips whose result follows from what the commands mean: a
// motion moves by its count over the text with line breaks as characters,
// a typed text appears at the cursor and deleting as much goes back, saved
// lines cut and got again give the text back, a killed line comes back by
// unkill, open line adds line breaks only.
//
// Each session runs in a window of its own size, home row and scroll window,
// on a terminal that may lack reverse scroll, forward scroll, insert line or
// delete line, and after every command the window is compared with the
// store: each row shows its line and the window stays full unless line 1 is
// on its top row.
//
// Every session draws from a random stream of its own, made from the run's
// seed and the session's number, and starts from a fresh editor, so a
// failure found after millions of commands replays alone in a moment:
//
//   NEB_PROPERTY_COMMANDS  how many commands run (CI: a few thousand)
//   NEB_PROPERTY_SEED      the run's seed; without it a new one each run,
//                          printed, so that CI tries other sessions each time
//   NEB_PROPERTY_SESSION   runs this session of the seed alone, to its end
//   NEB_PROPERTY_WINDOW=0  leaves the window out of the comparison
//   NEB_PROPERTY_STREAM=one  the older generation, every session from one
//                          stream of the seed; a failure then names the
//                          draws before its session, and NEB_PROPERTY_DRAWS
//                          with the seed replays that session alone
//
// tools/property_run.sh runs it long under the sanitizers.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "editor/buffer/save.h"
#include "editor/buffer/tidy.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/buffer/window_check.h"

using namespace edit_fixture;

namespace {

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The window against the store, as window_problem() compares them, for
// the rows whose form on the screen does not depend on where its drawing
// started: a caret that reaches the last screen column drops its letter,
// and with the window shifted sideways a whole line and the rest of a line
// count that column differently.  A line without control characters, or
// one shown unshifted whose form ends before the last column, has one form.
bool has_control_form(const std::string& text) {
  for (char ch : text)
    if (uint8_t(ch) < 32 && !(ch == '\t' && config::cfg_tab_width > 0)) return true;
  return false;
}

bool form_depends_on_drawing(const std::string& text) {
  if (!has_control_form(text)) return false;
  return screen::left_column() != 1 || display_form(text).size() >= size_t(config::cfg_screen_cols);
}

std::string window_mismatch() {
  std::string shape = window_shape_problem();
  if (!shape.empty()) return shape;
  for (int row = 1; row <= config::cfg_window_lines; ++row) {
    if (row == config::cfg_screen_lines && screen::output.message_shown) continue;
    int line = buffer::buffer_state.cur_line - screen::cur_line_row() + row;
    std::string want;
    if (buffer::buffer_state.cur_line >= 1 && line >= 1 && line < buffer::buffer_state.next_line_slot) {
      std::string text = line_string(int16_t(line));
      if (form_depends_on_drawing(text)) continue;
      want = display_form(text, screen::image_columns);
    }
    want = want.size() >= size_t(screen::left_column()) ? want.substr(screen::left_column() - 1, 80) : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    if (screen_row(row) != want)
      return "row " + std::to_string(row) + " shows \"" + screen_row(row) + "\", not \"" + want + "\"";
  }
  if (buffer::buffer_state.cur_line < 1 || form_depends_on_drawing(line_string(buffer::buffer_state.cur_line))) return "";
  return cursor_problem();
}

// The window rows and the lines that belong there, for a failure report.
std::string window_dump() {
  std::string dump = "cur_line " + std::to_string(buffer::buffer_state.cur_line) + " on row " +
                     std::to_string(int(screen::cur_line_row())) + ", lines " +
                     std::to_string(buffer::buffer_state.next_line_slot - 1) + ", left_column " +
                     std::to_string(int(screen::left_column())) + "\n";
  for (int row = 1; row <= config::cfg_window_lines; ++row) {
    int line = buffer::buffer_state.cur_line - screen::cur_line_row() + row;
    std::string want = line >= 1 && line < buffer::buffer_state.next_line_slot ? line_string(int16_t(line)) : "";
    dump += std::to_string(row) + " |" + screen_row(row).substr(0, 30) + "|  line " + std::to_string(line) + " |" +
            want.substr(0, 30) + "|\n";
  }
  return dump;
}

[[noreturn]] void unexpected_key_wait(const char*) {
  std::fprintf(stderr, "a command waited for a key the session did not give it\n");
  std::_Exit(3);
}

// Auto-indent and the wrap change what typed text becomes; the round trips
// that insert run without them.
struct plain_typing {
  int16_t autoindent = config::cfg_autoindent, wrap = config::cfg_wrap_width;
  plain_typing() {
    config::cfg_autoindent = 0;
    config::cfg_wrap_width = 0;
  }
  ~plain_typing() {
    config::cfg_autoindent = autoindent;
    config::cfg_wrap_width = wrap;
  }
};

// The random numbers, counted, so that a session of the one-stream
// generation can be found again by skipping the draws before it.
struct counted_engine {
  using result_type = std::mt19937::result_type;
  static constexpr result_type min() { return std::mt19937::min(); }
  static constexpr result_type max() { return std::mt19937::max(); }
  result_type operator()() {
    ++draws;
    return engine();
  }
  std::mt19937 engine;
  unsigned long long draws = 0;
};

class Session {
 public:
  counted_engine rng;
  std::string log;       // the commands of this session, for a failure report
  long commands = 0;     // commands run so far, in all sessions
  long session_commands = 0;  // commands run so far in this session
  std::string failure;   // the first broken invariant or round trip
  int compare_window = int(env_number("NEB_PROPERTY_WINDOW", 1));

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  int16_t count() {
    static const int16_t big[] = {0, 1, -1, 2, -2, 3, 101, -101, 1000, -1000, 32767, -32768};
    if (chance(60)) return int16_t(pick(-4, 6));
    if (chance(50)) return int16_t(pick(-40, 40));
    return big[pick(0, int(std::size(big)) - 1)];
  }

  char text_char() {
    static const char pool[] = "abcxyzABC019 ,.;-_\t\x01\x7f\xe9";
    return pool[pick(0, int(sizeof pool) - 2)];
  }

  std::string random_line() {
    std::string line;
    int len = chance(10) ? pick(100, 260) : pick(0, 40);
    for (int i = 0; i < len; i++) line += text_char();
    return line;
  }

  void start_session() {
    uint16_t sizes[] = {1200, 3000, 8000, 20000};
    start_editor(sizes[pick(0, 3)]);
    config::cfg_tab_width = int16_t(pick(0, 3) * 4);
    static const int16_t windows[] = {14, 20, 24, 24, 25};
    config::cfg_window_lines = windows[pick(0, 4)];
    screen::set_home_line(int16_t(config::cfg_window_lines / 2 + 1));
    screen::set_scroll_window(chance(70) ? 0 : int16_t(pick(0, screen::home_line() - 1)));
    // Terminals without some of the optional control strings.
    if (chance(15)) config::cfg_reverse_scroll[0] = 0;
    if (chance(15)) config::cfg_insert_line[0] = 0;
    if (chance(15)) config::cfg_delete_line[0] = 0;
    if (chance(10)) config::cfg_scroll_forward[0] = 0;
    std::vector<std::string> lines;
    int n = chance(10) ? 0 : pick(1, 50);
    int bytes = 0;
    for (int i = 0; i < n; i++) {
      lines.push_back(random_line());
      bytes += int(lines.back().size()) + 2;
      if (bytes > buffer::buffer_state.store_size / 2) break;
    }
    load_lines(lines);
    log = "session start with " + std::to_string(lines.size()) + " lines\n";
    session_commands = 0;
  }

  // A session and the commands it runs, at most limit in all sessions;
  // false at the first failure.
  bool run_session(long limit) {
    start_session();
    int length = pick(20, 400);
    for (int i = 0; i < length && commands < limit; i++)
      if (!step()) return false;
    return true;
  }

  void note(const std::string& what) { log += what + "\n"; }

  bool check(const char* what) {
    commands++;
    session_commands++;
    std::string problem = store_problem();
    // In a window more than 10 rows shorter than the screen typed text stays
    // in its echo form until the insert ends, so it is not compared.
    if (problem.empty() && compare_window && config::cfg_screen_lines - 10 <= config::cfg_window_lines) {
      std::string shown = screen::output.screen_updates ? window_mismatch() : "";
      if (!shown.empty()) problem = "window: " + shown + "\n" + window_dump();
    }
    if (problem.empty()) return true;
    failure = std::string("after ") + what + ": " + problem;
    return false;
  }

  bool expect(bool ok, const std::string& what) {
    if (!ok && failure.empty()) failure = what;
    return ok;
  }

  // Text for insert mode: printable characters, tabs and line breaks, ended
  // by ESC; line feeds are typed too and must be ignored.
  std::string typed_text(std::string& expected) {
    std::string keys;
    int len = pick(0, chance(10) ? 150 : 12);
    for (int i = 0; i < len; i++) {
      char c = chance(8) ? '\r' : chance(3) ? '\n' : text_char();
      keys += c;
      if (c == '\r') expected += '\n';
      else if (c != '\n') expected += c;
    }
    return keys + "\x1b";
  }

  void answer_prompts(char answer) { platform::push_keys(std::string(4, answer)); }

  // ---- Round trips ------------------------------------------------------

  bool motion_round_trip() {
    std::string before = flat_text();
    int from = flat_cursor();
    int16_t n = count();
    buffer::move_chars(n);
    note("move_chars " + std::to_string(n));
    int want = std::clamp(from + int(n), 0, int(before.size()));
    return check("move_chars") && expect(flat_cursor() == want, "move_chars landed elsewhere") &&
           expect(flat_text() == before, "move_chars changed the text");
  }

  bool word_round_trip() {
    std::string before = flat_text();
    int from = flat_cursor();
    int16_t n = count();
    buffer::move_words(n);
    note("move_words " + std::to_string(n));
    if (!check("move_words")) return false;
    int to = flat_cursor();
    if (!expect(buffer::buffer_state.last_chars == to - from, "move_words counted other steps than it moved"))
      return false;
    buffer::set_prev_command(n > 0 ? shell::cmd_word_right : shell::cmd_word_left);
    answer_prompts('y');
    int ok = buffer::delete_last();
    platform::clear_pushed_keys();
    note("delete_last");
    if (!check("delete_last after move_words") || !ok) return !!ok || failure.empty();
    std::string want = before.substr(0, std::min(from, to)) + before.substr(std::max(from, to));
    return expect(flat_text() == want, "delete last after a word motion removed other text") &&
           expect(flat_cursor() == std::min(from, to), "delete last left the cursor elsewhere");
  }

  bool insert_round_trip() {
    plain_typing plain;
    std::string before = flat_text();
    int at = flat_cursor();
    std::string expected;
    std::string keys = typed_text(expected);
    // ESC as the first key leaves the last thing as it was.
    int16_t want_count = keys[0] == '\x1b' ? buffer::buffer_state.last_chars : int16_t(expected.size());
    platform::push_keys(keys);
    int ok = buffer::insert_text(1, buffer::insert_mode::until_escape);
    platform::clear_pushed_keys();
    note("insert " + std::to_string(expected.size()) + " characters");
    bool good = check("insert");
    if (good && ok) {
      good = expect(flat_text() == before.substr(0, at) + expected + before.substr(at),
                    "insert put in other text") &&
             expect(flat_cursor() == at + int(expected.size()), "insert left the cursor elsewhere") &&
             expect(buffer::buffer_state.last_chars == want_count, "insert counted other characters");
      if (good && !expected.empty()) {
        answer_prompts('y');
        int deleted = buffer::delete_chars(int16_t(-expected.size()));
        platform::clear_pushed_keys();
        note("delete_chars back");
        if (!check("delete_chars after insert")) return false;
        if (!deleted) {
          // Deleting back over a line break joins two lines, which needs
          // room for both; only a full store may refuse it.
          int16_t line = buffer::buffer_state.cur_line;
          int need = buffer::line_length(line) + 2 +
                     (line + 1 < buffer::buffer_state.next_line_slot ? buffer::line_length(int16_t(line + 1)) : 0);
          return expect(buffer::free_room() < 300 || buffer::free_room() < need,
                        "deleting the insert back failed with room to spare");
        }
        good = expect(flat_text() == before, "deleting the insert back left other text") &&
               expect(flat_cursor() == at, "deleting the insert back left the cursor elsewhere");
      }
    }
    return good;
  }

  bool cut_and_paste_round_trip() {
    if (buffer::buffer_state.cur_line < 1) return true;
    int lines = buffer::buffer_state.next_line_slot - 1;
    int n = pick(1, 4);
    if (buffer::buffer_state.cur_line + n - 1 >= lines) return true;  // the last line takes another road
    buffer::line_begin();
    std::vector<std::string> before = buffer_lines();
    buffer::set_prev_command(shell::cmd_right);
    int saved = buffer::save_lines(int16_t(n), buffer::save_mode::replace);
    note("save_lines " + std::to_string(n));
    if (!check("save_lines") || !saved) return failure.empty();
    buffer::set_prev_command(shell::cmd_save_lines);
    int deleted = buffer::delete_last();
    note("delete_last after save");
    if (!check("delete_last after save")) return false;
    if (!expect(deleted == 1, "delete last after save failed")) return false;
    std::vector<std::string> cut = before;
    int first = buffer::buffer_state.cur_line;
    cut.erase(cut.begin() + first - 1, cut.begin() + first - 1 + n);
    if (!expect(buffer_lines() == cut, "delete last after save removed other lines")) return false;
    int got = buffer::get_save_buffer();
    note("get");
    return check("get after cut") && (!got || expect(buffer_lines() == before, "get did not give the cut lines back"));
  }

  bool kill_round_trip() {
    if (buffer::buffer_state.cur_line < 1 || buffer::buffer_state.cur_line == buffer::buffer_state.next_line_slot - 1) return true;
    if (buffer::line_length(buffer::buffer_state.cur_line) > 130) return true;
    plain_typing plain;
    buffer::line_begin();
    std::vector<std::string> before = buffer_lines();
    buffer::kill_lines(1);
    note("kill_lines 1");
    if (!check("kill_lines")) return false;
    int ok = buffer::unkill();
    note("unkill");
    return check("unkill") && (!ok || expect(buffer_lines() == before, "unkill did not give the killed line back"));
  }

  bool open_line_round_trip() {
    if (buffer::buffer_state.cur_line < 1) return true;
    std::string before = flat_text();
    int at = flat_cursor();
    int16_t slots = buffer::buffer_state.next_line_slot;
    int m = pick(0, 3);
    buffer::open_line(int16_t(chance(50) ? m : -m));
    note("open_line " + std::to_string(m));
    if (!check("open_line")) return false;
    if (buffer::buffer_state.next_line_slot != slots + m) return true;  // ran out of room or slots
    std::string want = before.substr(0, at) + std::string(m, '\n') + before.substr(at);
    if (m == 0) {  // only to the end of the line
      return expect(flat_text() == before, "open line 0 changed the text");
    }
    return expect(flat_text() == want, "open line put in more than line breaks") &&
           expect(flat_cursor() == at, "open line left the cursor elsewhere");
  }

  // ---- Plain commands, checked by the invariants alone ------------------

  void plain_command() {
    int16_t n = count();
    int which = pick(0, 23);
    shell::command_code code = shell::cmd_right;
    std::string name;
    answer_prompts(chance(50) ? 'y' : 'n');
    switch (which) {
      case 0: buffer::move_lines(n); code = shell::cmd_down_line; name = "move_lines"; break;
      case 1: buffer::move_column(n); code = shell::cmd_down_column; name = "move_column"; break;
      case 2: buffer::line_begin(); code = shell::cmd_line_beginning; name = "line_begin"; break;
      case 3: buffer::line_end(); code = shell::cmd_line_end; name = "line_end"; break;
      case 4: buffer::buffer_begin(); code = shell::cmd_buffer_beginning; name = "buffer_begin"; break;
      case 5: buffer::buffer_end(); code = shell::cmd_buffer_end; name = "buffer_end"; break;
      case 6: buffer::move_page(n, chance(50) ? buffer::page_size::half : buffer::page_size::whole); code = shell::cmd_page; name = "page"; break;
      case 7: {
        int16_t c = chance(80) ? int16_t(uint8_t(text_char())) : int16_t(pick(0, 300));
        if (chance(10)) c = 13;
        (void)buffer::insert_text(c, buffer::insert_mode::one_char);
        code = shell::cmd_insert;
        name = "insert char " + std::to_string(c);
        break;
      }
      case 8: {
        std::string ignored;
        config::cfg_autoindent = int16_t(chance(50));
        config::cfg_wrap_width = int16_t(chance(70) ? 0 : pick(2, 30));
        platform::clear_pushed_keys();
        platform::push_keys(typed_text(ignored) + "\b\b");
        (void)buffer::insert_text(1, buffer::insert_mode::until_escape);
        code = shell::cmd_insert;
        name = "insert mode";
        break;
      }
      case 9: (void)buffer::delete_chars(n); code = shell::cmd_kill_character; name = "delete_chars"; break;
      case 10: buffer::kill_lines(n); code = shell::cmd_kill_line; name = "kill_lines"; break;
      case 11: buffer::delete_to_line_end(); code = shell::cmd_delete_to_line_end; name = "delete_to_line_end"; break;
      case 12: buffer::delete_to_line_begin(); code = shell::cmd_delete_to_line_beginning; name = "delete_to_line_begin"; break;
      case 13: (void)buffer::unkill(); code = shell::cmd_unkill_last_line; name = "unkill"; break;
      case 14: (void)buffer::delete_last(); code = shell::cmd_delete_last; name = "delete_last"; break;
      case 15: (void)buffer::save_lines(n, buffer::save_mode::replace); code = shell::cmd_save_lines; name = "save_lines"; break;
      case 16: (void)buffer::save_lines(n, buffer::save_mode::append); code = shell::cmd_append_to_save_buffer; name = "append"; break;
      case 17: (void)buffer::get_save_buffer(); code = shell::cmd_get_save_buffer; name = "get"; break;
      case 18: buffer::move_words(n); code = n > 0 ? shell::cmd_word_right : shell::cmd_word_left; name = "move_words"; break;
      case 19: {
        platform::clear_pushed_keys();
        platform::push_keys("yy" "ab\rc\x1b");
        (void)buffer::change_chars(n);
        code = shell::cmd_change_characters;
        name = "change_chars";
        break;
      }
      case 20: {
        platform::clear_pushed_keys();
        platform::push_keys("yy" "xyz\x1b");
        (void)buffer::change_last();
        code = shell::cmd_change_last;
        name = "change_last";
        break;
      }
      case 21: {
        int16_t wrap = config::cfg_wrap_width;
        config::cfg_wrap_width = int16_t(pick(2, 30));
        (void)buffer::tidy(n);
        config::cfg_wrap_width = wrap;
        code = shell::cmd_tidy;
        name = "tidy";
        break;
      }
      case 22: {
        platform::clear_pushed_keys();
        platform::push_keys(std::string(1, "abxy"[pick(0, 3)]) + (chance(50) ? "b" : "") + "\x1b");
        (void)search::find(n, search::pattern::new_one);
        code = shell::cmd_find;
        name = "find";
        break;
      }
      default: {
        platform::clear_pushed_keys();
        platform::push_keys("q\x1b");
        buffer::open_line(n);
        (void)buffer::insert_text(1, buffer::insert_mode::until_escape);
        code = shell::cmd_open_line;
        name = "open_line";
        break;
      }
    }
    platform::clear_pushed_keys();
    note(name + " " + std::to_string(n));
    buffer::set_prev_command(code);
    check(name.c_str());
  }

  // The commands that may run on an empty buffer, as the edit loop allows.
  bool allowed_now(int kind) { return buffer::buffer_state.cur_line >= 1 || kind == 2; }

  bool step() {
    // As the edit loop does once the next command has been read.
    if (screen::output.message_shown) {
      screen::restore_bottom_line();
      screen::set_message_shown(false);
    }
    int kind = pick(0, 12);
    if (!allowed_now(kind)) kind = 2;
    switch (kind) {
      case 0: return motion_round_trip();
      case 1: return word_round_trip();
      case 2: return insert_round_trip();
      case 3: return cut_and_paste_round_trip();
      case 4: return kill_round_trip();
      case 5: return open_line_round_trip();
      default:
        if (buffer::buffer_state.cur_line < 1) return insert_round_trip();
        plain_command();
        return failure.empty();
    }
  }
};

// The stream of one session: the run's seed and the session's number make
// its seed, so no session depends on the ones before it.
void seed_session(counted_engine& rng, uint32_t seed, long session) {
  std::seed_seq seq{seed, uint32_t(session), uint32_t(uint64_t(session) >> 32)};
  rng.engine.seed(seq);
  rng.draws = 0;
}

// The older generation: every session from one stream seeded with the seed;
// the session that begins after `draws` numbers of it, alone.
void seed_one_stream(counted_engine& rng, uint32_t seed, unsigned long long draws) {
  rng.engine.seed(seed);
  rng.engine.discard(draws);
  rng.draws = draws;
}

std::string failure_report(const Session& s, const std::string& where) {
  std::string tail = s.log.size() > 3000 ? s.log.substr(s.log.size() - 3000) : s.log;
  return where + ", command " + std::to_string(s.commands) + " (" + std::to_string(s.session_commands) +
         " of the session): " + s.failure + "\nlast commands:\n" + tail;
}

void prepare_keyboard() {
  static int ready = 0;
  if (ready) return;
  ready = 1;
  platform::set_keyboard_fd(open("/dev/null", O_RDONLY), 0);
  platform::set_early_end_handler(unexpected_key_wait);
}

TEST(Property, RandomSessionsKeepTheStoreSound) {
  long total = env_number("NEB_PROPERTY_COMMANDS", 4000);
  uint32_t seed = uint32_t(env_number("NEB_PROPERTY_SEED", long(std::random_device{}())));
  long only = env_number("NEB_PROPERTY_SESSION", -1);
  const char* stream = std::getenv("NEB_PROPERTY_STREAM");
  bool one_stream = stream && std::string(stream) == "one";
  long draws = env_number("NEB_PROPERTY_DRAWS", -1);
  std::printf("property run: seed %u\n", seed);
  prepare_keyboard();
  Session s;
  if (one_stream || draws >= 0) {
    seed_one_stream(s.rng, seed, draws >= 0 ? (unsigned long long)draws : 0);
    for (long session = 0; s.commands < total; session++) {
      unsigned long long before = s.rng.draws;
      if (!s.run_session(draws >= 0 ? LONG_MAX : total))
        FAIL() << failure_report(s, "one stream of seed " + std::to_string(seed) + ", session " +
                                        std::to_string(session) + " (NEB_PROPERTY_DRAWS=" +
                                        std::to_string(before) + " replays it)");
      if (draws >= 0) break;
    }
  } else {
    for (long session = only >= 0 ? only : 0; only >= 0 || s.commands < total; session++) {
      seed_session(s.rng, seed, session);
      if (!s.run_session(only >= 0 ? LONG_MAX : total))
        FAIL() << failure_report(s, "seed " + std::to_string(seed) + ", session " + std::to_string(session) +
                                        " (NEB_PROPERTY_SEED=" + std::to_string(seed) +
                                        " NEB_PROPERTY_SESSION=" + std::to_string(session) + " replays it)");
      if (only >= 0) break;
    }
  }
  std::printf("%ld commands ran clean (seed %u)\n", s.commands, seed);
}

// Sessions that once failed, replayed whole.  The first two were found by
// the one-stream generation and are named by the draws before them.
TEST(Property, ReplayedSessionsPass) {
  struct replay {
    const char* what;
    uint32_t seed;
    long session;             // of the per-session streams, or -1
    unsigned long long draws;  // of the one stream, when session is -1
  } replays[] = {
      {"deleting to the line begin shifts the window back below the home row", 4242, -1, 21641367},
      {"deleting back after a find shifts the window back below the home row", 33, -1, 10822101},
      {"deleting to the line begin shifts the window back above the home row", 1, 8782, 0},
      {"a row of a window shifted past the line image", 2, 3846, 0},
  };
  prepare_keyboard();
  for (const replay& r : replays) {
    Session s;
    if (r.session < 0) seed_one_stream(s.rng, r.seed, r.draws);
    else seed_session(s.rng, r.seed, r.session);
    EXPECT_TRUE(s.run_session(LONG_MAX)) << r.what << ": " << failure_report(s, "seed " + std::to_string(r.seed));
  }
}

}  // namespace
