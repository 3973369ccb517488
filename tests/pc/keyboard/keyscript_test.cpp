// Key scripts: every kind of token, and malformed scripts named by token and position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/cp437.h"
#include "base/utf8.h"
#include "pc/keyboard/keyscript.h"

namespace pc {
namespace {

using Kind = KeyToken::Kind;

// The tokens of a script in the order the keyboard takes them.
std::vector<KeyToken> Parsed(std::string_view script) {
  // The script is held in a local so that both iterators refer to one live object while the tokens
  // are copied out.
  const KeyScript parsed = ParseKeyScript(script);
  return {parsed.begin(), parsed.end()};
}

struct KeyCase {
  std::string script;
  Key key;
};

class NamedKeyTest : public testing::TestWithParam<KeyCase> {};

// The size is asserted before tokens[0] is read, so a name that gives no token fails cleanly
// instead of indexing an empty vector.
TEST_P(NamedKeyTest, GivesThePcKey) {
  const auto tokens = Parsed(GetParam().script);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].kind, Kind::Key);
  EXPECT_EQ(tokens[0].key, GetParam().key);
}

// The mixed spellings show that letter case does not matter in names or prefixes. F11 and F12 do
// not follow on from F10: the numbers go from 68 to 133. chr:1 and chr:255 are the ends of the
// accepted range.
INSTANTIATE_TEST_SUITE_P(
    EveryName, NamedKeyTest,
    testing::Values(KeyCase{"Enter", Key::Char(13)}, KeyCase{"esc", Key::Char(27)},
                    KeyCase{"SPACE", Key::Char(32)}, KeyCase{"Tab", Key::Char(9)},
                    KeyCase{"Backspace", Key::Char(8)}, KeyCase{"Up", Key::Extended(72)},
                    KeyCase{"Down", Key::Extended(80)}, KeyCase{"Left", Key::Extended(75)},
                    KeyCase{"Right", Key::Extended(77)}, KeyCase{"Home", Key::Extended(71)},
                    KeyCase{"End", Key::Extended(79)}, KeyCase{"PgUp", Key::Extended(73)},
                    KeyCase{"pgdn", Key::Extended(81)}, KeyCase{"Ins", Key::Extended(82)},
                    KeyCase{"Del", Key::Extended(83)}, KeyCase{"F1", Key::Extended(59)},
                    KeyCase{"f10", Key::Extended(68)}, KeyCase{"F11", Key::Extended(133)},
                    KeyCase{"F12", Key::Extended(134)}, KeyCase{"chr:1", Key::Char(1)},
                    KeyCase{"chr:255", Key::Char(255)}, KeyCase{"CHR:65", Key::Char(65)},
                    KeyCase{"scan:15", Key::Extended(15)},
                    KeyCase{"scan:116", Key::Extended(116)}));

// Collects character codes only, so an extended key's scan code would be lost; use Trace where
// those matter. A token that is not a key fails the test, but the loop goes on.
std::string KeysOf(const std::vector<KeyToken>& tokens) {
  std::string keys;
  for (const KeyToken& t : tokens) {
    EXPECT_EQ(t.kind, Kind::Key);
    keys += static_cast<char>(t.key.code);
  }
  return keys;
}

TEST(KeyScript, TextGivesOneKeyPerCharacterWithEscapes) {
  // Three quoted texts give 3, 8 and 1 keys. The blanks between the quotes only separate tokens
  // and type nothing, so the results run together.
  EXPECT_EQ(KeysOf(Parsed(R"("a b" "say \"hi\"" "\\")")), "a bsay \"hi\"\\");
}

TEST(KeyScript, TextIsTypedAsCp437) {
  // é is 0x82 and ░ (light shade) 0xB0 in CP437
  EXPECT_EQ(KeysOf(Parsed("\"\xC3\xA9\xE2\x96\x91\"")), "\x82\xB0");
}

TEST(KeyScript, WaitsAndSnapshotsKeepTheirValuesAndOrder) {
  // Spaces, newlines and tabs all separate tokens, and those at either end add none. wait:0 still
  // counts as a token.
  const auto tokens = Parsed("  wait:1.5\n\tsnap:menu-1.after  Enter wait:0 ");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(tokens[0].seconds, 1.5);
  EXPECT_EQ(tokens[1].kind, Kind::Snap);
  EXPECT_EQ(tokens[1].name, "menu-1.after");
  EXPECT_EQ(tokens[2].key, Key::Char(13));
  EXPECT_EQ(tokens[3].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(tokens[3].seconds, 0);
}

TEST(KeyScript, BlankScriptHasNoTokens) {
  for (const std::string_view script : {"", " \n\t ", "\"\""}) {
    // Checks empty() and the iterators separately, since both must agree that there is nothing to
    // read.
    EXPECT_TRUE(ParseKeyScript(script).empty()) << script;
    EXPECT_TRUE(Parsed(script).empty()) << script;
  }
}

// Each token as the keyboard takes it, in order: keys as INKEY$ gives them, waits and
// snapshots in brackets.
std::string Trace(const std::vector<KeyToken>& tokens) {
  // Keeps the scan code of extended keys, as a zero character followed by the code, and puts all
  // kinds into one string so that their order is compared too.
  std::string trace;
  for (const KeyToken& t : tokens) {
    switch (t.kind) {
      case Kind::Key: trace += t.key.Text(); break;
      case Kind::Wait: trace += fmt::format("[wait {}]", t.seconds); break;
      case Kind::Snap: trace += fmt::format("[snap {}]", t.name); break;
    }
  }
  return trace;
}

TEST(KeyScript, LongTextGivesOneKeyPerCharacterInOrder) {
  // Every character the keyboard can type, escaped where it must be, over and over.
  std::string text;
  std::string typed;
  // The length is tested only between full rounds of 255 characters, so the loop stops after 1177
  // rounds with 300135 characters typed.
  while (typed.size() < 300'000) {
    for (int code = 1; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      // The backslash goes into the script only, not into typed, because the escape itself is not
      // a key.
      if (c == '"' || c == '\\') text += '\\';
      // Printable ASCII stands for itself. Control codes, 0x7F and everything above go in as the
      // Unicode character that CP437 shows for them.
      base::AppendUtf8(text, c >= 0x20 && c < 0x7F ? char32_t{c} : base::Cp437ToUnicode(c));
      typed += static_cast<char>(c);
    }
  }
  const auto tokens = Parsed("Up \"" + text + "\" wait:2.5 snap:mid chr:7 \"" + text + "\" F12");
  // The five are Up, the wait, the snapshot, chr:7 and F12. F12 is scan code 134, the \x86 that
  // ends the expected trace.
  EXPECT_EQ(tokens.size(), 2 * typed.size() + 5);
  EXPECT_EQ(Trace(tokens), std::string("\0H", 2) + typed + "[wait 2.5][snap mid]\x07" + typed +
                               std::string("\0\x86", 2));
}

// Whatever goes in comes out as it went in, however it is packed.
TEST(KeyScript, KeepsEveryKeyWaitAndSnapshot) {
  const std::string longest(64, 'n');
  KeyScript script;
  std::vector<KeyToken> added;
  // Each of these three helpers adds the same step to the script and to the expected list. Fields
  // that do not belong to the kind are left empty or zero, and the comparison below checks those
  // as well.
  const auto key = [&](Key k) {
    script.AddKey(k);
    added.push_back(KeyToken{Kind::Key, k, 0, {}});
  };
  const auto wait = [&](double seconds) {
    script.AddWait(seconds);
    added.push_back(KeyToken{Kind::Wait, {}, seconds, {}});
  };
  const auto snap = [&](const std::string& name) {
    script.AddSnap(name);
    added.push_back(KeyToken{Kind::Snap, {}, 0, name});
  };
  key(Key::Char(1));
  key(Key::Char(255));
  key(Key::Extended(std::uint8_t{1}));
  key(Key::Extended(std::uint8_t{255}));
  // A key with both numbers zero must still read back as a key, as must the character 0 added
  // after the long name.
  key(Key{0, 0});
  wait(0);
  wait(1e-9);
  wait(86400);
  snap("a");
  snap(longest);
  // Steps after the 64-character name show that reading resumes in the right place once a name has
  // been passed.
  key(Key::Char(0));
  wait(0.1);

  const std::vector<KeyToken> read(script.begin(), script.end());
  ASSERT_EQ(read.size(), added.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(read[i].kind, added[i].kind) << i;
    EXPECT_EQ(read[i].key, added[i].key) << i;
    // 0.1 and 1e-9 have no exact binary form, so storing them in a narrower type would change them
    // and fail here.
    EXPECT_EQ(read[i].seconds, added[i].seconds) << i;  // exactly, not nearly
    EXPECT_EQ(read[i].name, added[i].name) << i;
  }
  // The offsets lead from one step to the next and end at size().
  std::size_t at = 0;
  // At gives a step and the offset of the one after it. Twelve steps were added, so twelve hops
  // from 0 must land exactly on size().
  for (std::size_t i = 0; i < added.size(); ++i) at = script.At(at).second;
  EXPECT_EQ(at, script.size());
}

// The position counts tokens from 1, not characters: in "Enter Entr" the mistake is at 2.
struct BadCase {
  std::string script;
  int position;
  std::string token;
};

class MalformedScriptTest : public testing::TestWithParam<BadCase> {};

TEST_P(MalformedScriptTest, NamesTheTokenAndItsPosition) {
  try {
    ParseKeyScript(GetParam().script);
    // Without this, a script that parses would pass the test, since nothing in the catch block
    // would run.
    FAIL() << "accepted " << GetParam().script;
  } catch (const KeyScriptError& e) {
    EXPECT_EQ(e.position(), GetParam().position);
    EXPECT_EQ(e.token(), GetParam().token);
    EXPECT_NE(std::string(e.what()).find(GetParam().token), std::string::npos);
  }
}

// chr:0 and chr:256 lie just outside the accepted range. A closing quote must not run into more
// text, a backslash before n is refused, and a lone 0xFF byte is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    EveryMistake, MalformedScriptTest,
    testing::Values(BadCase{"Enter Entr", 2, "Entr"}, BadCase{"F13", 1, "F13"},
                    BadCase{"Esc chr:0", 2, "chr:0"}, BadCase{"chr:256", 1, "chr:256"},
                    BadCase{"chr:", 1, "chr:"}, BadCase{"chr:0x41", 1, "chr:0x41"},
                    BadCase{"scan:-3", 1, "scan:-3"}, BadCase{"wait:-1", 1, "wait:-1"},
                    BadCase{"wait:soon", 1, "wait:soon"}, BadCase{"wait:inf", 1, "wait:inf"},
                    BadCase{"wait:90000", 1, "wait:90000"},
                    BadCase{"snap:../etc/x", 1, "snap:../etc/x"},
                    BadCase{"snap:.hidden", 1, "snap:.hidden"}, BadCase{"snap:", 1, "snap:"},
                    BadCase{"Up \"open", 2, "\"open"}, BadCase{"\"a\"b", 1, "\"a\"b"},
                    BadCase{"\"\\n\"", 1, "\"\\n\""}, BadCase{"\"\xFF\"", 1, "\"\xFF\""},
                    BadCase{"\"\xE2\x82\xAC\"", 1, "\"\xE2\x82\xAC\""},  // € has no CP437 code
                    BadCase{"key:1", 1, "key:1"}));

}  // namespace
}  // namespace pc
