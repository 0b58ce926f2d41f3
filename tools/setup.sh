#!/usr/bin/env bash
# Installs what NEB needs when it is missing (Debian packages, with apt-get):
#   tools/setup.sh          building and testing everything
#   tools/setup.sh editor   building the editor and its companions only
set -euo pipefail
need=()
wanted=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || need+=(libncurses-dev)
if [ "${1:-all}" != editor ]; then
  command -v tmux >/dev/null || need+=(tmux)
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  command -v infocmp >/dev/null || need+=(ncurses-bin)
  # The end-to-end tests find the editor under its shell with pgrep, make a
  # commit with NEB as git's editor, and check that bash-completion loads
  # the completion script.
  command -v pgrep >/dev/null || need+=(procps)
  command -v git >/dev/null || need+=(git)
  [ -f /usr/share/bash-completion/bash_completion ] || need+=(bash-completion)
  # The manual pages are rendered by the install test.
  command -v groff >/dev/null || need+=(groff)
  command -v man >/dev/null || need+=(man-db)
  # The file tests give a file an access control list and run a second user.
  command -v setfacl >/dev/null || need+=(acl)
  command -v setpriv >/dev/null || need+=(util-linux)
  # The install tests read the programs with readelf and check the package
  # with lintian; the fuzz tests link with clang's libFuzzer.  Where the
  # distribution has no such package, those checks say they were skipped.
  command -v readelf >/dev/null || need+=(binutils)
  # A file test follows the editor's calls to the disk with strace.
  command -v strace >/dev/null || wanted+=(strace)
  command -v lintian >/dev/null || wanted+=(lintian)
  command -v clang >/dev/null || wanted+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null ||
    wanted+=(libclang-rt-dev)
fi
if [ ${#need[@]} -gt 0 ] || [ ${#wanted[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  for package in "${wanted[@]}"; do
    apt-cache show "$package" >/dev/null 2>&1 && need+=("$package")
  done
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
