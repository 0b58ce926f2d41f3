// Whole files as bytes, for tests that prepare input files and read what a
// program wrote.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace file_bytes {

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The file's bytes; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace file_bytes
