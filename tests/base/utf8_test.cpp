// UTF-8 decoding, and the same reading of malformed bytes by every reader of typed text.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "hosts/terminal/private/terminal_keys.h"
#include "hosts/window/private/window_keys.h"
#include "pc/keyboard/keyscript.h"

namespace base {
namespace {

using Decoded = std::vector<std::optional<char32_t>>;
// Checks the UTF-8 functions by themselves, then gives the same malformed bytes to each reader of
// typed text. DecodeUtf8 takes a text as finished and returns one entry per character, with an
// empty one, kMalformed, for each malformed sequence. FirstUtf8 looks only at the front of a text
// that may still grow, and AppendUtf8 goes the other way, from character to bytes.
constexpr std::optional<char32_t> kMalformed;

struct DecodeCase {
  const char* name;
  std::string bytes;
  Decoded characters;
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, FindsTheCharactersAndEachMalformedSequenceOnce) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().characters);
}

// Decoded carelessly, C1 A9 and E0 81 A9 would both give 0x69, the letter i, ED A0 80 would give
// the surrogate U+D800, and F4 90 80 80 would give 0x110000, one past the last code point. The x
// after a bad sequence must survive it. C0 calls for two bytes, so in C0 A2 A2 the third is a
// mistake of its own.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8DecodeTest,
    testing::Values(
        DecodeCase{"Ascii", "a\n", {U'a', U'\n'}},
        DecodeCase{
            "EveryLength", "\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80", {U'é', U'╔', U'\U0001F600'}},
        DecodeCase{"OverlongTwoBytes",
                   "\xC1\xA9"
                   "x",
                   {kMalformed, U'x'}},
        DecodeCase{"OverlongThreeBytes",
                   "\xE0\x81\xA9"
                   "x",
                   {kMalformed, U'x'}},
        DecodeCase{"Surrogate",
                   "\xED\xA0\x80"
                   "x",
                   {kMalformed, U'x'}},
        DecodeCase{"PastTheLastCodePoint",
                   "\xF4\x90\x80\x80"
                   "x",
                   {kMalformed, U'x'}},
        DecodeCase{"LeadWithoutItsRest",
                   "\xE2\x95"
                   "x",
                   {kMalformed, U'x'}},
        DecodeCase{"CutShortAtTheEnd", "x\xE2\x95", {U'x', kMalformed}},
        DecodeCase{"StrayContinuations", "\x80\xBF", {kMalformed, kMalformed}},
        // A malformed sequence is no longer than its lead calls for.
        DecodeCase{"ContinuationAfterAnOverlong", "\xC0\xA2\xA2", {kMalformed, kMalformed}},
        DecodeCase{"NoLeadAtAll", "\xFF\xFE", {kMalformed, kMalformed}}),
    [](const auto& info) { return std::string(info.param.name); });

// Length 0 means that more bytes are needed: E2 calls for two more, and F0 for three. DecodeUtf8
// reads the same E2 95 as malformed, because for it the text is over.
TEST(Utf8, EndInsideACharacterMayYetComplete) {
  EXPECT_EQ(FirstUtf8("\xE2\x95").length, 0U);
  EXPECT_EQ(FirstUtf8("\xF0").length, 0U);
  EXPECT_EQ(FirstUtf8("\xE2\x95\x94").length, 3U);
}

TEST(Utf8, EncodesEveryLength) {
  std::string out;
  for (const char32_t c : {U'A', U'é', U'╔', U'\U0001F600'}) AppendUtf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

// An overlong 'i' (and other malformed bytes) is never read as a character: the converter
// writes '?', the window and the terminal type nothing, a key script is refused.
TEST(Utf8, EveryReaderRefusesTheSameMalformedBytes) {
  for (const std::string bytes : {"\xC1\xA9", "\xE0\x81\xA9", "\xED\xA0\x80", "\xC0\xA2"}) {
    // One question mark for the whole sequence, not one for each byte.
    EXPECT_EQ(Utf8ToCp437(bytes), "?") << bytes;
    EXPECT_TRUE(hosts::window::PcKeysForText(bytes).empty()) << bytes;
    // A new decoder for each sequence, so nothing held back from the last one can mix with it.
    hosts::terminal::KeyDecoder decoder;
    EXPECT_TRUE(hosts::terminal::DecodeKeys(decoder, bytes, 0).empty()) << bytes;
    // Asked as well, so that bytes the decoder may have held back do not turn into a key later.
    EXPECT_TRUE(hosts::terminal::ExpireKeys(decoder, 1).empty()) << bytes;
    // The quotes make the bytes typed text within the script, so it is their encoding that is
    // refused.
    EXPECT_THROW(pc::ParseKeyScript("\"" + bytes + "\""), pc::KeyScriptError) << bytes;
  }
}

}  // namespace
}  // namespace base
