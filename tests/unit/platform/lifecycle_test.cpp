// Start-up services and the early end: DOS version, free memory, signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>

#include "platform/platform.h"
#include "tests/unit/platform/support.h"

namespace {

using namespace platform;

TEST(StartUpServices, VersionAndMemoryOverridesAndReset) {
  reset_platform_state();
  uint8_t major, minor;
  dos_version(major, minor);
  EXPECT_GE(major, 2);
  EXPECT_EQ(free_data_memory(), 65535);
  set_dos_version(1, 10);
  set_free_data_memory(30000);
  dos_version(major, minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 10);
  EXPECT_EQ(free_data_memory(), 30000);
  reset_platform_state();
  dos_version(major, minor);
  EXPECT_GE(major, 2);
  EXPECT_EQ(free_data_memory(), 65535);
}

[[noreturn]] void end_with_marker(const char* why) {
  std::fprintf(stderr, "early end: %s\n", why);
  std::fflush(stderr);
  _exit(42);
}

// A termination signal while a key is awaited runs the early end; while
// signals are held it waits until they are released and a key is awaited.
TEST(EarlyEndDeathTest, SignalsRunTheEarlyEndWhereTheProgramWaits) {
  const struct {
    const char* name;
    int sig;
    const char* reason;
  } cases[] = {{"SIGTERM", SIGTERM, "terminated"}, {"SIGHUP", SIGHUP, "hung up"}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          start(display::none);
          set_early_end_handler(end_with_marker);
          platform_test::key_pipe keys("ab", false, 0);
          hold_signals();
          kill(getpid(), c.sig);
          if (read_key() != 'a') _exit(1);  // held: the key still comes
          release_signals();
          read_key();
          _exit(2);
        },
        ::testing::ExitedWithCode(42), std::string("early end: .*") + c.reason)
        << c.name;
  }
}

// A signal that comes while the program waits on a silent pipe ends it too.
TEST(EarlyEndDeathTest, SignalWhileWaitingForInput) {
  EXPECT_EXIT(
      {
        start(display::none);
        set_early_end_handler(end_with_marker);
        platform_test::key_pipe keys("", false, 0);
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          kill(getpid(), SIGTERM);
        }).detach();
        read_key();
        _exit(2);
      },
      ::testing::ExitedWithCode(42), "early end: terminated");
}

TEST(EarlyEndDeathTest, ExitStatusIsTakenModulo256) {
  EXPECT_EXIT(exit_program(999), ::testing::ExitedWithCode(231), "");
}

}  // namespace
