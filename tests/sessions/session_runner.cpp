// Runs the editor headless on each session case under tests/sessions and
// compares its screen, exit status and files with what the case expects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so callers that must tell it from an
// empty one test fs::exists first. Binary mode keeps CR LF as it is for the exact comparisons.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(p));
  std::string line;
  while (std::getline(in, line)) {
    // One CR is dropped, so files with CR LF line ends read the same. Blank lines are kept: one in
    // an args file is an empty argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The symbolic key names of a keys file and the bytes they stand for.
const std::map<std::string, std::string>& key_names() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m = {
        {"Esc", "\x1b"}, {"CR", "\r"},  {"LF", "\n"},   {"Tab", "\t"}, {"BS", "\b"},
        {"Nul", std::string(1, '\0')},  {"Space", " "}, {"lt", "<"},   {"gt", ">"},
    };
    const std::pair<const char*, int> pc[] = {{"Home", 71}, {"Up", 72},  {"PgUp", 73},
                                              {"Left", 75}, {"Right", 77}, {"End", 79},
                                              {"Down", 80}, {"PgDn", 81}, {"Ins", 82},
                                              {"Del", 83}};
    // An extended key is two bytes, a 0 and its scan code. The 0 is built by count, because a "\0"
    // literal would convert to an empty string.
    for (auto& [name, scan] : pc) m[name] = std::string(1, '\0') + char(scan);
    // F1 gives 0 and 59, F10 gives 0 and 68.
    for (int f = 1; f <= 10; ++f) m["F" + std::to_string(f)] = std::string(1, '\0') + char(58 + f);
    return m;
  }();
  return names;
}

// Line breaks only lay out the keys file and send nothing; a real one is written <CR> or <LF>. A
// "^" or "<" that begins no known form stands for itself, so a misspelt name is typed out
// literally instead of being reported.
std::string decode_keys(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (c == '^' && i + 1 < text.size()) {
      char n = text[i + 1];
      if ((n >= 'A' && n <= 'Z') || n == '@' || n == '[' || n == '\\' || n == ']' || n == '^' ||
          n == '_') {
        // ^C is 67 - 64 = 3, ^[ is 91 - 64 = 27 and ^@ is 0. Lower-case letters do not count, so
        // "^c" stays two characters.
        out += char(n - 64);
        ++i;
        continue;
      }
    }
    if (c == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string name = text.substr(i + 1, close - i - 1);
        auto it = key_names().find(name);
        if (it != key_names().end()) {
          out += it->second;
          i = close;
          continue;
        }
        // Two hex digits give any byte: <x1b> is 27. The named keys are looked up first.
        if (name.size() == 3 && name[0] == 'x' && isxdigit(name[1]) && isxdigit(name[2])) {
          out += char(std::stoi(name.substr(1), nullptr, 16));
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::vector<fs::path> find_cases() {
  std::vector<fs::path> cases;
  fs::path root(NEB_SESSIONS_DIR);
  for (auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().filename() == "keys")
      cases.push_back(entry.path().parent_path());
  // Directory iteration has no fixed order; sorting keeps the order of the tests the same between
  // runs.
  std::sort(cases.begin(), cases.end());
  return cases;
}

// Test names may hold only letters, digits and underscores. Two case paths must therefore differ
// in more than punctuation: "a-b" and "a_b" both become "a_b".
std::string case_name(const fs::path& dir) {
  std::string name = fs::relative(dir, NEB_SESSIONS_DIR).string();
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct run_result {
  // Stays -1 when the pipe fails or a signal ends the editor, a value no exit status can take.
  int status = -1;
  bool timed_out = false;
  std::string stderr_text;
};

// Runs the editor in `work` with the keys on standard input.
run_result run_editor(const fs::path& exe, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const fs::path& work,
                      const std::string& keys, const fs::path& err_file) {
  int in_pipe[2];
  if (pipe(in_pipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    close(in_pipe[0]);
    // If the child kept its copy of the write end, its standard input would never reach an end.
    close(in_pipe[1]);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null_out = open("/dev/null", O_WRONLY);
    dup2(null_out, 1);
    dup2(err, 2);
    // The execv below comes after this change of directory, so exe has to be an absolute path.
    // _exit leaves the test process's exit handlers and buffered output alone in the child.
    if (chdir(work.c_str()) != 0) _exit(126);
    // The screen's size is the case's own (80x25 unless its env says).
    unsetenv("NEB_SCREEN");
    // So are the lasting settings: no per-user configuration file and no
    // NEB_OPTIONS of the developer's, unless the case's env gives them.
    unsetenv("NEB_OPTIONS");
    setenv("XDG_CONFIG_HOME", (work.parent_path() / "config").c_str(), 1);
    setenv("HOME", (work.parent_path() / "home").c_str(), 1);
    // The text is read by the case's own locale too (C unless its env says),
    // never by the machine's.
    unsetenv("NEB_UTF8");
    setenv("LC_ALL", "C", 1);
    // putenv keeps the pointer it is given, hence the copies. Coming after the defaults above, the
    // case's own entries win.
    for (auto& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(strdup("neb"));
    for (auto& a : args) argv.push_back(strdup(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // With no reader left in the parent, a write fails once the editor is gone instead of blocking
  // on a full pipe.
  close(in_pipe[0]);
  // The editor may end before it has read all its keys; the writer then gets an error from write,
  // not a signal that kills the test process.
  signal(SIGPIPE, SIG_IGN);
  // A pipe holds a limited amount, so a long keys file written from this thread could block before
  // the deadline is ever checked. Closing the pipe at the end gives the editor its end of input.
  std::thread writer([fd = in_pipe[1], keys] {
    size_t done = 0;
    while (done < keys.size()) {
      ssize_t n = write(fd, keys.data() + done, keys.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    close(fd);
  });
  run_result result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int wstatus = 0;
  while (true) {
    pid_t r = waitpid(pid, &wstatus, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie remains and its end of the pipe is closed
      // before the join below.
      waitpid(pid, &wstatus, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  writer.join();
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  result.stderr_text = read_file(err_file);
  return result;
}

std::string strip_trailing_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Session : public ::testing::TestWithParam<fs::path> {};

// Beyond the exit status, which must be 0 unless a status file says otherwise, a case is checked
// only for what it provides: stderr, screen, rows and out are each compared when present.
TEST_P(Session, Runs) {
  const fs::path dir = GetParam();
  // The process id and the case name keep test processes running side by side out of each other's
  // directories.
  const fs::path root = fs::temp_directory_path() /
                        ("neb-session-" + std::to_string(getpid()) + "-" + case_name(dir));
  fs::remove_all(root);
  const fs::path work = root / "work";
  fs::create_directories(work);
  if (fs::exists(dir / "in")) fs::copy(dir / "in", work, fs::copy_options::recursive);

  std::vector<std::string> args = {"file.txt"};
  if (fs::exists(dir / "args")) args = read_lines(dir / "args");
  // These paths lie beside work, not in it, so what is written there does not count as an
  // unexpected file in the comparison with out.
  std::vector<std::string> env = {"NEB_SCREEN_DUMP=" + (root / "screen").string(),
                                  "NEB_PRINTER=" + (root / "printer").string(),
                                  "XDG_STATE_HOME=" + (root / "state").string()};
  if (fs::exists(dir / "env"))
    for (auto line : read_lines(dir / "env")) {
      for (size_t at; (at = line.find("$WORK")) != std::string::npos;)
        line.replace(at, 5, work.string());
      if (!line.empty()) env.push_back(line);
    }
  fs::path exe = fs::path(NEB_BINARY_DIR) / "neb";
  // Only the first character counts, so a line end after the "b" does no harm.
  if (fs::exists(dir / "variant") && read_file(dir / "variant").rfind("b", 0) == 0)
    exe = fs::path(NEB_BINARY_DIR) / "variant-b" / "neb";

  run_result r = run_editor(exe, args, env, work, decode_keys(read_file(dir / "keys")),
                            root / "stderr");
  // The failures below say what differed; the run's directory never stays
  // behind in the temporary folder.
  if (r.timed_out) fs::remove_all(root);
  ASSERT_FALSE(r.timed_out) << "the editor did not end";

  int want_status = 0;
  if (fs::exists(dir / "status")) want_status = std::stoi(read_file(dir / "status"));
  EXPECT_EQ(r.status, want_status) << "stderr: " << r.stderr_text;
  if (fs::exists(dir / "stderr")) {
    EXPECT_EQ(r.stderr_text, read_file(dir / "stderr"));
  }

  std::string screen = fs::exists(root / "screen") ? read_file(root / "screen") : "";
  if (fs::exists(dir / "screen")) {
    EXPECT_EQ(screen, read_file(dir / "screen"));
  }
  // Each line is a row number from 1, a bar and the text, as in "3|abc". Rows not listed are not
  // compared. Only the wanted text loses its trailing blanks, so a dumped row that ends in blanks
  // does not match.
  if (fs::exists(dir / "rows")) {
    std::vector<std::string> got;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) got.push_back(line);
    for (auto& want : read_lines(dir / "rows")) {
      // The first bar separates, so the text may hold bars itself.
      size_t bar = want.find('|');
      ASSERT_NE(bar, std::string::npos) << "rows line without |: " << want;
      size_t row = std::stoul(want.substr(0, bar));
      ASSERT_GE(row, 1u);
      std::string text = strip_trailing_blanks(want.substr(bar + 1));
      EXPECT_EQ(row <= got.size() ? got[row - 1] : std::string("<missing>"), text)
          << "row " << row << "\nscreen:\n" << screen;
    }
  }

  // Both trees are compared in full: a file copied from in that the editor leaves alone must be in
  // out as well. Empty directories are not noticed.
  if (fs::exists(dir / "out")) {
    std::map<std::string, std::string> want, have;
    for (auto& e : fs::recursive_directory_iterator(dir / "out"))
      if (e.is_regular_file()) want[fs::relative(e.path(), dir / "out").string()] = read_file(e.path());
    for (auto& e : fs::recursive_directory_iterator(work))
      if (e.is_regular_file()) have[fs::relative(e.path(), work).string()] = read_file(e.path());
    for (auto& [name, bytes] : want) {
      auto it = have.find(name);
      if (it == have.end())
        ADD_FAILURE() << "missing file " << name;
      else
        EXPECT_EQ(it->second, bytes) << "file " << name;
    }
    for (auto& [name, bytes] : have)
      if (!want.count(name)) ADD_FAILURE() << "unexpected file " << name;
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, Session, ::testing::ValuesIn(find_cases()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           return case_name(info.param);
                         });
// Without this, googletest reports a failure when the sessions directory holds no case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Session);

}  // namespace
