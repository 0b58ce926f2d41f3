// The read-ahead's scanner: which bytes of a block are stops, found from any
// position, and whether every stop is a line end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/files/read_ahead.h"

namespace {

struct stop_case {
  std::string name;
  std::string bytes;
  uint8_t line_end;
  std::vector<size_t> stops;
  int only_line_ends;
};

// The stops as the map gives them, and (for the short cases) a check that a
// search from every position finds the next of them.
std::vector<size_t> stops_found(const stop_case& c, int& only_line_ends) {
  // A copy of exactly the case's size, so that a read past its end is caught
  // by the sanitizer build.
  std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
  std::vector<uint64_t> map(files::stop_words(bytes.size()) + 1, ~0ull);
  std::vector<uint64_t> lfs(files::stop_words(bytes.size()) + 1, ~0ull);
  only_line_ends = files::map_stops(bytes.data(), bytes.size(), c.line_end, map.data(), lfs.data());
  EXPECT_EQ(map.back(), ~0ull) << c.name << ": the map was written past its words";
  EXPECT_EQ(lfs.back(), ~0ull) << c.name << ": the LF map was written past its words";
  // The LF map holds every LF and nothing else.
  for (size_t i = 0; i < bytes.size(); ++i)
    EXPECT_EQ((lfs[i / 64] >> (i % 64)) & 1, uint64_t(bytes[i] == 10)) << c.name << ", LF map at " << i;
  for (size_t i = bytes.size(); i % 64 != 0; ++i)
    EXPECT_EQ((lfs[i / 64] >> (i % 64)) & 1, 0u) << c.name << ", LF map past the end at " << i;
  // Without an LF map the stops are the same.
  std::vector<uint64_t> alone(files::stop_words(bytes.size()) + 1, ~0ull);
  EXPECT_EQ(files::map_stops(bytes.data(), bytes.size(), c.line_end, alone.data()), only_line_ends) << c.name;
  EXPECT_EQ(alone, map) << c.name;
  std::vector<size_t> found;
  for (size_t at = files::find_stop(map.data(), bytes.size(), 0); at < bytes.size();
       at = files::find_stop(map.data(), bytes.size(), at + 1))
    found.push_back(at);
  size_t k = 0;
  for (size_t i = 0; i <= bytes.size() && bytes.size() <= 256; ++i) {
    while (k < found.size() && found[k] < i) ++k;
    size_t want = k < found.size() ? found[k] : bytes.size();
    EXPECT_EQ(files::find_stop(map.data(), bytes.size(), i), want) << c.name << ", from " << i;
  }
  return found;
}

std::vector<stop_case> cases() {
  std::vector<stop_case> all = {
      {"empty file", "", 13, {}, 1},
      {"one byte, no stop", "x", 13, {}, 1},
      {"one byte, a CR", "\r", 13, {0}, 1},
      {"one byte, a NUL", std::string(1, '\0'), 13, {0}, 0},
      {"CR LF lines", "ab\r\ncd\r\n", 13, {2, 6}, 1},
      {"LF lines", "ab\ncd\n", 10, {2, 5}, 1},
      {"an LF is no stop in CR text", "a\nb\n", 13, {}, 1},
      {"a CR is no stop in LF text", "a\rb\r", 10, {}, 1},
      {"bytes next to the stops", "\x01\x09\x0c\x0e\x19\x1b\xf1\xf3\xf4\xf5\xf7\xfe\xff\x80 ~", 13, {}, 1},
      {"a ^Z among the lines", "a\r\n\x1a\r\n", 13, {1, 3, 4}, 0},
      {"nothing but line ends", std::string(200, '\r'), 13, {}, 1},
      {"nothing but LF line ends", std::string(130, '\n'), 10, {}, 1},
      {"a stop at the last byte of a 64-byte word", std::string(63, 'a') + "\r", 13, {63}, 1},
      {"a stop at the first byte of the next word", std::string(64, 'a') + "\xf6", 13, {64}, 0},
      {"a stop at the last byte of a full block", std::string(files::ahead_size - 1, 'a') + "\r", 13,
       {files::ahead_size - 1}, 1},
  };
  // A case of nothing but line ends has a stop at every byte.
  for (stop_case& c : all)
    if (c.stops.empty() && c.bytes.find_first_not_of(char(c.line_end)) == std::string::npos)
      for (size_t i = 0; i < c.bytes.size(); ++i) c.stops.push_back(i);
  // Every stop byte at every position of a 16-, 32- and 64-byte block (the
  // widths the scanners take), and in the last bytes of a block one byte
  // short of and one byte past such a block, for both kinds of line end.
  for (uint8_t line_end : {uint8_t(13), uint8_t(10)}) {
    for (uint8_t stop : {line_end, uint8_t(26), uint8_t(0), uint8_t(242), uint8_t(246)}) {
      for (size_t size : {size_t(16), size_t(31), size_t(32), size_t(33), size_t(63), size_t(64), size_t(65)}) {
        for (size_t at = 0; at < size; ++at) {
          if (size % 16 != 0 && at + 2 < size) continue;  // only the end of an odd size
          std::string bytes(size, 'a');
          bytes[at] = char(stop);
          all.push_back({"byte " + std::to_string(stop) + " at " + std::to_string(at) + " of " + std::to_string(size) +
                             ", line end " + std::to_string(line_end),
                         bytes, line_end, {at}, stop == line_end});
        }
      }
    }
  }
  // An LF (no stop in CR text) at every position of a 64-byte block.
  for (size_t at = 0; at < 64; ++at) {
    std::string bytes(64, 'a');
    bytes[at] = '\n';
    all.push_back({"an LF at " + std::to_string(at), bytes, 13, {}, 1});
  }
  return all;
}

// Every way of scanning this build has, each forced in turn, over the same
// cases; a way this CPU cannot run is said on the test's output.
TEST(ReadAhead, StopsOfBlocks) {
  for (int way = 0; way < files::scan_ways(); ++way) {
    if (!files::scan_way_runs(way)) {
      std::printf("scanner way %d does not run on this CPU: not checked\n", way);
      continue;
    }
    files::force_scan_way(way);
    for (const stop_case& c : cases()) {
      int only_line_ends = -1;
      EXPECT_EQ(stops_found(c, only_line_ends), c.stops) << c.name << ", way " << way;
      EXPECT_EQ(only_line_ends, c.only_line_ends) << c.name << ", way " << way;
    }
  }
  files::force_scan_way(-1);
}

}  // namespace
