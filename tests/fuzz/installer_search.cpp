// The installer's search of an executable for the record's marker: the copy
// keeps every byte but the 523 behind a "#####:", and says it patched only
// when a whole record fitted behind one.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "installer/installer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  platform::reset_platform_state();
  installer::reset_installer_state();
  fuzz_support::write_bytes("exe", data, size);
  uint8_t record[config::record_size];
  for (int i = 0; i < config::record_size; ++i) record[i] = uint8_t((size ? ~data[i % size] : 0) ^ i);

  platform::dos_file* in = platform::dos_open("exe");
  platform::dos_file* out = platform::dos_create("out");
  FUZZ_CHECK(in != nullptr && out != nullptr);
  int write_failed = 0;
  const int patched = installer::copy_with_record(in, out, record, write_failed);
  platform::dos_release(in);
  FUZZ_CHECK(platform::dos_close(out) == 1 && write_failed == 0);

  std::ifstream file("out", std::ios::binary);
  const std::string copy{std::istreambuf_iterator<char>(file), {}};
  FUZZ_CHECK(copy.size() == size);
  // A byte may differ only behind a "#####:" of the input (the copy finds
  // fewer of them: not those inside a record it wrote, nor one that a sixth
  // "#" before it hides).
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string marker = std::string("#####") + ":";
  std::vector<char> may_differ(size, 0);
  int whole_record_fits = 0;
  for (size_t at = input.find(marker); at != std::string::npos; at = input.find(marker, at + 1)) {
    const size_t begin = at + marker.size();
    if (begin + config::record_size <= size) whole_record_fits = 1;
    for (size_t i = begin; i < begin + config::record_size && i < size; ++i) may_differ[i] = 1;
  }
  for (size_t i = 0; i < size; ++i)
    if (!may_differ[i]) FUZZ_CHECK(copy[i] == input[i]);
  if (patched) FUZZ_CHECK(whole_record_fits);
  return 0;
}
