// UTF-8 helpers for messages: quoting bytes that are not UTF-8, cutting on character boundaries.
#include <gtest/gtest.h>

#include "platform/core/Utf8.h"

using namespace engine;

TEST(Utf8, EscapesExactlyTheBytesThatAreNotUtf8) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Ä€𝄞", "Ä€𝄞"},                              // two, three and four bytes
      {"Caf\xE9!", "Caf\\xE9!"},                     // Latin-1
      {"\xC3", "\\xC3"},                             // cut off at the end
      {"\xC3(", "\\xC3("},                           // lead byte without its continuation
      {"\x80\xBF", "\\x80\\xBF"},                    // lone continuation bytes
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xFF\xFE", "\\xFF\\xFE"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(Utf8Escaped(c.in), c.out);
    EXPECT_TRUE(IsUtf8(Utf8Escaped(c.in)));
    EXPECT_EQ(IsUtf8(c.in), c.in == c.out);
  }
}

TEST(Utf8, CutsOnCharacterBoundaries) {
  const std::string s = "aÄ€𝄞b";  // 1 + 2 + 3 + 4 + 1 bytes
  EXPECT_EQ(Utf8Head(s, 100), s);
  EXPECT_EQ(Utf8Head(s, 2), "a");
  EXPECT_EQ(Utf8Head(s, 3), "aÄ");
  EXPECT_EQ(Utf8Head(s, 9), "aÄ€");
  EXPECT_EQ(Utf8Head(s, 10), "aÄ€𝄞");
  EXPECT_EQ(Utf8Tail(s, 4), "b");
  EXPECT_EQ(Utf8Tail(s, 5), "𝄞b");
  EXPECT_EQ(Utf8Tail(s, 7), "𝄞b");
  EXPECT_EQ(Utf8Tail(s, 8), "€𝄞b");
  EXPECT_EQ(Utf8Tail(s, 9), "€𝄞b");
  // Text that is not UTF-8 is cut where asked rather than searched without end.
  const std::string junk(10, '\x80');
  EXPECT_EQ(Utf8Head(junk, 6).size(), 6u);
  EXPECT_EQ(Utf8Tail(junk, 6).size(), 6u);
}
