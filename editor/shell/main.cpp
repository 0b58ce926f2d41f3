#include <cstdio>
#include <cstring>

#include "editor/shell/main_flow.h"
#include "editor/variants/variant.h"

#ifndef NEB_VERSION
#define NEB_VERSION "unknown"
#endif

// --version answers before anything of the editor starts: the release and
// the build's version tag, " - NEB (1/10/86) - ", without its dashes.
static int print_version() {
  const char* tag = shell::version_tag;
  while (*tag == ' ' || *tag == '-') ++tag;
  size_t length = std::strlen(tag);
  while (length > 0 && (tag[length - 1] == ' ' || tag[length - 1] == '-')) --length;
  std::printf("neb %s, %.*s\n", NEB_VERSION, static_cast<int>(length), tag);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return print_version();
  shell::main_flow(argc, argv);
}
