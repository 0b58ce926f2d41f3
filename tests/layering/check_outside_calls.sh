#!/usr/bin/env bash
# Fails when a source file outside the platform layer calls the system
# itself: the platform is the one place that knows the system's calls.
#
#   check_outside_calls.sh FOLDER ...
#
# Every .cpp and .h file under the folders is read with its comments and
# string literals left out; a forbidden name counts where it is called as a
# free function (also as std::, not as a member, not qualified by a namespace
# of ours), and errno and the system's headers count wherever they appear.
# Each hit is printed as FILE:LINE: TEXT.
set -uo pipefail
[ $# -ge 1 ] || { echo "check_outside_calls: give at least one folder" >&2; exit 2; }

# The system's calls and the C library's wrappers around them.
calls=(
  open openat creat close read write pread pwrite lseek dup dup2 pipe
  stat lstat fstat fstatat statx access faccessat chmod fchmod chown fchown lchown
  umask unlink unlinkat rename renameat renameat2 link linkat symlink readlink realpath
  mkdir rmdir chdir getcwd opendir fdopendir readdir closedir
  fsync fdatasync sync truncate ftruncate flock fcntl ioctl mmap munmap
  listxattr getxattr setxattr lsetxattr utimensat futimens
  getenv setenv unsetenv putenv secure_getenv
  getuid geteuid getgid getegid getpid getppid
  fork vfork execv execve execvp execl execlp waitpid wait system popen pclose
  kill raise signal sigaction sigprocmask pthread_sigmask
  isatty tcgetattr tcsetattr poll select nanosleep usleep sleep clock_gettime
)
headers='<(unistd|fcntl|dirent|termios|poll|signal|errno|pwd|grp)\.h>|<sys/[a-z_/]+\.h>|<cerrno>|<csignal>'
call_re="(^|[^A-Za-z0-9_.>:]|std::|[^A-Za-z0-9_]::)($(IFS='|'; echo "${calls[*]}"))[[:space:]]*\\("

status=0
while IFS= read -r -d '' f; do
  # Comments and the insides of string and character literals go first.
  hits=$(sed -E -e 's#//.*$##' -e 's#"([^"\\]|\\.)*"#""#g' -e "s#'([^'\\\\]|\\\\.)*'#''#g" "$f" |
    grep -nE -e "$call_re" -e '\berrno\b' -e "#[[:space:]]*include[[:space:]]*($headers)")
  if [ -n "$hits" ]; then
    sed "s#^#$f:#" <<<"$hits"
    status=1
  fi
done < <(find "$@" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ $status -eq 0 ] && echo "no system call outside the platform in $*"
exit $status
