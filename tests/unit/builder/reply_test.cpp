// The builder's replies read key by key: limits, rub-out, echo, CONTROL-C
// declined, line ends from a pipe, and the readings of key and number replies.
#include <gtest/gtest.h>

#include <string>

#include "config/builder/dialogue.h"
#include "config/builder/reply.h"
#include "platform/platform.h"

namespace {

// Each test queues keys, captures standard output while the builder's reader runs, and compares
// the returned value, and where it matters the echo, with what is expected. Keys that one read
// leaves over stay queued for the next read in the same test, and some tests depend on this. The
// state is therefore reset before each test, and the platform's again after it.
class ReplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_platform_state();
    builder::reset_builder_state();
  }
  void TearDown() override { platform::reset_platform_state(); }

  // Reads one reply from `keys` and returns it; `echo` gets what was shown.
  std::string reply(const std::string& keys, int max, std::string* echo = nullptr) {
    // Keys go behind any still unread, so an empty string adds nothing and the call reads what an
    // earlier reply left.
    platform::push_keys(keys);
    char buf[builder::reply_size];
    testing::internal::CaptureStdout();
    const int length = builder::read_key_line(buf, max);
    const std::string shown = testing::internal::GetCapturedStdout();
    if (echo != nullptr) *echo = shown;
    // The length is passed because a reply may hold a zero byte, which would end a plain C string
    // early.
    return std::string(buf, length);
  }
};

TEST_F(ReplyTest, ReplyReachingItsLimitEndsWithoutReturn) {
  std::string echo;
  EXPECT_EQ(reply("abcdefghijXY\r", 10, &echo), "abcdefghij");
  EXPECT_EQ(echo, "abcdefghij\n");
  EXPECT_EQ(reply("", 10), "XY") << "the keys after the limit belong to the next reply";
}

TEST_F(ReplyTest, EchoAndRubOut) {
  struct echo_case {
    std::string keys;
    std::string reply;
    std::string echo;
  };
  // In the second case the first rub-out wipes the two columns of ^A and the second wipes the a,
  // leaving b. Its literal is split because b is a hex digit and would be taken into the \x08
  // escape.
  const echo_case cases[] = {
      {"ab\r", "ab", "ab\n"},
      {"a\x01\x08\x08" "b\r", "b", "a^A\b \b\b \b\b \bb\n"},  // a control key is two columns
      {"\x08x\r", "x", "x\n"},                                 // nothing to rub out
      {std::string("\0;\r", 3), std::string("\0;", 2), "^@;\n"},  // a PC function key
      {"\x1b\r", "\x1b", "^[\n"},
  };
  for (const echo_case& c : cases) {
    SCOPED_TRACE(c.echo);
    std::string echo;
    EXPECT_EQ(reply(c.keys, 10, &echo), c.reply);
    EXPECT_EQ(echo, c.echo);
  }
}

TEST_F(ReplyTest, ControlCDeclinedGoesOnWithTheReply) {
  // Any of these answers counts as no and is shown as n; the text typed before CONTROL-C is kept
  // and shown again, so c completes abc.
  for (const char* answer : {"n", "x", "\r"}) {
    SCOPED_TRACE(answer);
    std::string echo;
    EXPECT_EQ(reply(std::string("ab\x03") + answer + "c\r", 10, &echo), "abc");
    EXPECT_EQ(echo, "ab^C\nExit to operating system - are you sure? (y/n) n\nRe-enter? abc\n");
  }
}

TEST_F(ReplyTest, PipedLineEndsEitherWay) {
  // CR LF is one line end, and so is either alone: after c the first CR ends that reply, then CR
  // LF and LF give two empty ones.
  platform::push_keys("a\r\nb\nc\r\r\n\nd");
  const char* const wanted[] = {"a", "b", "c", "", "", "d"};
  for (const char* want : wanted) {
    char buf[builder::reply_size];
    testing::internal::CaptureStdout();
    // No line end follows d, so a limit of 1 ends that reply without another key.
    const int length = builder::read_key_line(buf, want[0] == 'd' ? 1 : 10);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(buf, length), want);
  }
}

TEST_F(ReplyTest, KeyValuesAndNumbers) {
  struct value_case {
    const char* reply;
    long key_value;  // parse_key_value
    long number;     // read_number
  };
  // A reply that is all digits gives its number as the key value, otherwise its first character
  // counts. The number reading skips leading blanks and tabs, takes a sign and stops at the first
  // non-digit, so "- 5" gives 0.
  const value_case cases[] = {
      {"5", 5, 5},         // the key with code 5, not the digit
      {"53", 53, 53},      // the digit 5
      {"300", 300, 300},   // the byte 44 once taken modulo 256
      {" 5", ' ', 5},      // a leading blank is the space key
      {"", 0, 0},
      {"a", 'a', 0},
      {"+7", '+', 7},
      {"-1", '-', -1},
      {"\t-12x", '\t', -12},
      {"- 5", '-', 0},
      {"07", 7, 7},
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(std::string("reply '") + c.reply + "'");
    EXPECT_EQ(builder::parse_key_value(c.reply), c.key_value);
    platform::push_keys(std::string(c.reply) + "\r");
    testing::internal::CaptureStdout();
    EXPECT_EQ(builder::read_number(), c.number);
    testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(builder::parse_key_value("300") % 256, ',');
}

TEST_F(ReplyTest, NumberReplyHoldsElevenCharacters) {
  platform::push_keys("-1234567890123\r");
  testing::internal::CaptureStdout();
  // The sign counts towards the limit: -1234567890 fills the eleven places and ends the reply,
  // leaving 123 and the return for the next read.
  EXPECT_EQ(builder::read_number(), -1234567890L);
  EXPECT_EQ(builder::read_number(), 123);
  testing::internal::GetCapturedStdout();
}

TEST_F(ReplyTest, YesNoTakesTheFirstCharacterInLowerCase) {
  // An empty reply gives 0, and a leading blank is returned as it is, not skipped as in a number.
  const std::pair<const char*, char> cases[] = {
      {"Yes", 'y'}, {"n", 'n'}, {"", 0}, {"E", 'e'}, {" y", ' '}};
  for (const auto& [keys, first] : cases) {
    platform::push_keys(std::string(keys) + "\r");
    testing::internal::CaptureStdout();
    EXPECT_EQ(builder::read_yes_no(), first) << keys;
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace
