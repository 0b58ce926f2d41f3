// The manual page's command tables against the command table: every command
// of the help list appears once, on its standard key, and says "n" exactly
// when the count changes what the command does.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/record/commands.h"

namespace {

struct man_row {
  std::string key;
  int takes_count;
  int line;
};

// A key as the page writes it, in roff, turned into the key's byte:
// "^X" is the control character, the escapes stand for what they print.
std::string key_from_roff(std::string text) {
  const std::pair<const char*, const char*> escapes[] = {
      {"\\&", ""}, {"\\(dq", "\""}, {"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}};
  for (auto [from, to] : escapes)
    for (size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, std::string(from).size(), to);
  if (text.size() == 2 && text[0] == '^' && text[1] >= '@' && text[1] <= '_')
    return std::string(1, char(text[1] - 64));
  return text;
}

// The data rows "key|count|what it does" of the tables in the COMMANDS
// section, up to its parameter table.
std::vector<man_row> command_rows(const std::string& path) {
  std::ifstream in(path);
  std::vector<man_row> rows;
  std::string line;
  int number = 0, in_section = 0, in_table = 0, header_seen = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind(".SH ", 0) == 0) in_section = line == ".SH COMMANDS";
    if (!in_section) continue;
    if (line == ".SS Parameters") break;
    if (line == ".TS") {
      in_table = 1;
      header_seen = 0;
      continue;
    }
    if (line == ".TE") in_table = 0;
    if (!in_table || line == "_" || line.find('|') == std::string::npos) continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    if (cells.size() != 3) continue;  // the format lines have no '|'
    if (!header_seen) {  // "key|count|what it does"
      header_seen = 1;
      continue;
    }
    rows.push_back({key_from_roff(cells[0]), cells[1] == "n", number});
  }
  return rows;
}

std::string shown(const std::string& key) {
  if (key.size() == 1 && uint8_t(key[0]) < 32) return std::string{'^', char(key[0] + 64)};
  return key;
}

TEST(ManPage, CommandTablesMatchTheEditorsCommands) {
  const std::string path = std::string(NEB_SOURCE_DIR) + "/doc/neb.1";
  const std::vector<man_row> rows = command_rows(path);
  ASSERT_FALSE(rows.empty()) << "no command table found in " << path;

  std::map<std::string, man_row> by_key;
  for (const man_row& row : rows) {
    EXPECT_TRUE(by_key.emplace(row.key, row).second)
        << "key " << shown(row.key) << " listed twice (line " << row.line << ")";
  }
  std::map<std::string, int> expected;  // key -> takes a count
  for (const config::command_row& command : config::command_table) {
    if (command.help_text == nullptr) continue;  // no command, or a reserved one
    const std::string key(1, char(command.std_key));
    expected[key] = command.takes_count;
    auto it = by_key.find(key);
    if (it == by_key.end()) {
      ADD_FAILURE() << "command \"" << command.name << "\" on key " << shown(key)
                    << " is missing from the manual page";
      continue;
    }
    EXPECT_EQ(it->second.takes_count, expected[key])
        << "count column of " << command.name << " on key " << shown(key) << " (line "
        << it->second.line << ")";
  }
  for (const man_row& row : rows)
    EXPECT_TRUE(expected.count(row.key))
        << "key " << shown(row.key) << " (line " << row.line << ") is no command";
}

}  // namespace
