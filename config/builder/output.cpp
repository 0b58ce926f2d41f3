// The builder's output file.
#include "config/builder/output.h"

#include "platform/platform.h"

namespace builder {

namespace {

platform::dos_file* output_file = nullptr;
int bytes_written = 0;
int write_failed = 0;

}  // namespace

int open_output_file(const char* name) {
  output_file = platform::dos_create(name);
  bytes_written = 0;
  write_failed = 0;
  return output_file != nullptr;
}

void write_config_byte(long value) {
  const uint8_t byte = static_cast<uint8_t>(value & 0xFF);
  if (output_file == nullptr) return;
  if (!platform::dos_write(output_file, &byte, 1)) write_failed = 1;
  ++bytes_written;
}

void write_config_bytes(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) write_config_byte(bytes[i]);
}

int close_output_file() {
  if (output_file == nullptr) return !write_failed;
  const int closed = platform::dos_close(output_file);
  output_file = nullptr;
  return closed && !write_failed;
}

int config_bytes_written() { return bytes_written; }

}  // namespace builder
