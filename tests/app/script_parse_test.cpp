// Script parsing: every command's shape, and line-numbered errors for malformed lines.
#include "app/script.h"

#include <gtest/gtest.h>

using pl::app::Script;

namespace {

// The sample holds 26 commands after its opening comment line, and both the count and the
// positions below depend on that, so a command added here has to raise the 26. The trailing
// comment after expect "GOAL" has to vanish without adding an argument or a command.
TEST(ScriptParseTest, AcceptsEveryCommandAndSkipsComments) {
  const char* text = R"(# a comment
seed 7
pref int lvlNum 3
pref float vol 0.5
pref text name "Ada Lovelace"
pref int groundColour -1
scene 2
dt 0.0166667
frames 30
wait 1.5
until "player mid cam" 20
expect "GOAL"   # trailing comment
expect-not "OUT"
expect-ui missOrOutTxt "GOAL"
expect-pref lvlNum 4
down ball
down pitch 3 80
down screen 640 360
move pitch 5 90 0.3
move screen 700 300 0.2
down ui camScrollBtn
move by 200 -10 0.5
up
click nextBtn
key space
screenshot shot.png
quit
)";
  std::string error;
  auto s = Script::Parse(text, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->commands.size(), 26u);
  // Index 3 is the pref text line: its arguments are text, name and the quoted value, which stays
  // one argument despite its space.
  EXPECT_EQ(s->commands[3].args[2], "Ada Lovelace");
  EXPECT_EQ(s->commands[0].line, 2);
}

TEST(ScriptParseTest, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"frames 3\nfly away\n", "script:2: unknown command 'fly'"},
      {"frames x\n", "script:1: frames: 'x' is not a whole number"},
      {"\n\nuntil \"GOAL\n", "script:3: unterminated quote"},
      {"until GOAL\n", "script:1: until takes 2 arguments"},
      {"down left\n", "script:1: down takes ball, pitch X Z, screen X Y or ui NAME"},
      {"down ui\n", "script:1: down takes 2 arguments"},
      {"move pitch 1 2\n", "script:1: move takes 4 arguments"},
      {"move by 1 x 0.2\n", "script:1: move: 'x' is not a number"},
      {"pref bool a 1\n", "script:1: pref kind must be int, float or text"},
      {"dt 0\n", "script:1: dt: '0' is outside 0.0001 to 1"},
      {"key hyperspace\n", "script:1: unknown key 'hyperspace'"},
      {"up now\n", "script:1: up takes 0 arguments"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ScriptParseTest, LeadingSetupIsSeparated) {
  std::string error;
  // Only the commands before the first frames belong to the setup, so the later seed 4 must leave
  // the seed at 3.
  auto s = Script::Parse("seed 3\npref int match 1\nscene 9\nframes 1\nseed 4\n", &error);
  ASSERT_TRUE(s);
  pl::app::ScriptPlayer player(std::move(*s));
  auto setup = player.Setup();
  EXPECT_EQ(setup.seed, 3u);
  EXPECT_EQ(setup.scene, 9);
  ASSERT_EQ(setup.prefs.size(), 1u);
  EXPECT_EQ(setup.prefs[0][1], "match");
}

}  // namespace
