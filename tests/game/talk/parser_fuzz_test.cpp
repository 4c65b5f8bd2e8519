// Feeds random and mutated scripts to the talk-script parsers and runs what they built, so
// that the sanitizers see every path a damaged or hostile script can take. The sequence is
// seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_player_base.h"
#include "game/talk/talk_script.h"
#include "platform/random.h"
#include "script_folder.h"
#include "system_call_recorder.h"

namespace game {
namespace {

using testing_support::ScriptFolder;
using testing_support::SystemCallRecorder;

// clang-format off
const std::vector<std::string> kPieces = {
    "<", ">", "</", "<!", "<define>", "</define>", "< DEFINE >", "<!-- c -->",
    "#include \"talk.pt\"", "#include \"Part.PT\"", "#include \"", "#include \"..\\x.pt\"",
    "\"", "=", "(", ")", ",", ";", " ", "\n", "\t", "\r", "+",
    "talk", "sl", "rl", "ol", "li", "list", "sp", "string", "str", "aname", "link", "switch", "func", "if",
    "script", "speaker", "bgcolor", "fontcolor", "fontsize", "position", "border", "opaque", "speed", "header",
    "event", "pevent", "audio", "pose", "int", "color", "size", "vector2", "vector3",
    "gold", "Gold", "x", "12", "-1.5", ".5", "3.", std::string(60, '9'), "end", "back",
    "\"gold == 1 && sys(q MONEY) || !x\"", "\"gold = sys(s +ITEM_1_2 gold * 2) + 1 / 0\"", "\"((\"",
    "\"x = = \"", "\"sys(w\"", "\"255,0,0\"", "\"1,2\"", "\"1e39,nan,-inf\"",
    "##greeting", "##", "Hello   there", "\xAA\xB1\xAE\x61", std::string("\0", 1), "\xFF",
};
// clang-format on

const std::vector<std::string> kSeeds = {
    "<define> int gold = 3 bgcolor = (1, 2, 3) speaker = \"A\" </define>\n<string greeting>Hi</string>\n"
    "<talk aname=first if=\"gold > 1\" script=\"gold = gold - 1 sys(e GAME_1)\">\n"
    "  <li speaker=\"Ann\">##greeting</li>\n"
    "  <sl><li>one</li><rl><li>a</li><li if=\"gold == 2\">b</li></rl></sl>\n"
    "  <li>Choose\n    <ol><li link=first>again</li><li func=end event=\"GAME_2\">bye</li></ol>\n  </li>\n"
    "</talk>\n",
    "#include \"part.pt\"\n<talk aname=second switch=first fontsize=\"16,16\" position=(5,400)>"
    "<ol><li if=\"sys(q ATTR_1) >= 10\">rich</li><li>poor</li></ol></talk>",
};

// Every draw comes from the seeded platform generator, so each run picks the same pieces in the
// same order.
std::string RandomPiece() { return kPieces[static_cast<std::size_t>(platform::rand()) % kPieces.size()]; }

std::string RandomScript() {
  std::string script;
  // Joins 1 to 80 random pieces, which produces mostly malformed tags, attributes and expressions.
  const int count = 1 + platform::rand() % 80;
  for (int i = 0; i < count; ++i) script += RandomPiece();
  return script;
}

std::string MutatedScript() {
  std::string script = kSeeds[static_cast<std::size_t>(platform::rand()) % kSeeds.size()];
  // Applies 1 to 8 edits at random offsets to a valid seed script. The loop stops once the script
  // is empty, since the offset is taken modulo its size.
  const int mutations = 1 + platform::rand() % 8;
  for (int i = 0; i < mutations && !script.empty(); ++i) {
    const std::size_t at = static_cast<std::size_t>(platform::rand()) % script.size();
    switch (platform::rand() % 5) {
      case 0:
        // Overwrites one byte with any value from 0 to 255, including NUL and high bytes.
        script[at] = static_cast<char>(platform::rand() & 0xFF);
        break;
      case 1:
        script.insert(at, RandomPiece());
        break;
      case 2:
        // Erases up to 15 bytes. erase stops at the end of the string, so a count running past it
        // is safe.
        script.erase(at, static_cast<std::size_t>(platform::rand() % 16));
        break;
      case 3:
        // Duplicates up to 39 bytes starting at the offset, in place. substr clamps at the end,
        // which can repeat tags and unbalance nesting.
        script.insert(at, script.substr(at, static_cast<std::size_t>(platform::rand() % 40)));
        break;
      default:
        // Truncates the script at the offset, cutting through whatever construct was there.
        script.resize(at);
        break;
    }
  }
  return script;
}

// Runs everything a talk does with its nodes: conditions, scripts, the option filter,
// choosing and resetting.
void Exercise(CBaseTalkPlayer& player, CBaseListContainer& node) {
  // Not every node has a condition or script, so both are checked before use. Children are then
  // visited depth-first.
  if (node.Condition()) node.Condition()->Evaluate();
  if (node.Script()) node.Script()->Evaluate();
  node.FilterOptions();
  node.Choose(player);
  for (int i = 0; i < node.ChildCount(); ++i) Exercise(player, *node.GetChild(i));
}

TEST(ParserFuzz, RandomAndMutatedScriptsParseAndRunCleanly) {
  ScriptFolder folder;
  // part.pt includes talk.pt and itself, so the includes in the second seed and in the random
  // pieces exercise include cycles.
  folder.Write("part.pt", "#include \"TALK.pt\"\n#include \"part.pt\"\n<talk aname=part><li>p</li></talk>");
  ScriptDiagnosticCapture diagnostics;
  SystemCallRecorder recorder;
  platform::srand(20240917);
  int talks = 0;
  // Parsing and Dump print to standard output, so it is captured for all rounds and discarded
  // afterwards.
  testing::internal::CaptureStdout();
  for (int round = 0; round < 2000; ++round) {
    // Even rounds use purely random text, and odd rounds use mutated seeds.
    const std::string script = round % 2 ? MutatedScript() : RandomScript();
    CBaseTalkPlayer player;
    // Each round overwrites the same talk.pt and parses it into a fresh player. The file must
    // always open, and the result must stay within 0 to 2, however damaged the text.
    const auto outcome = ParseTalkScript(player, folder.Write("talk.pt", script));
    ASSERT_TRUE(outcome.opened);
    ASSERT_GE(outcome.result, 0);
    ASSERT_LE(outcome.result, 2);
    player.Resolve(player);
    player.Dump();
    Exercise(player, player);
    player.Reset();
    talks += player.ChildCount();
    // Clearing the captured diagnostics stops messages from piling up over the 2000 rounds.
    diagnostics.messages.clear();
  }
  testing::internal::GetCapturedStdout();
  // The seeds keep most mutated scripts meaningful: plenty of talks were built and run.
  EXPECT_GT(talks, 200);
  // Only scripts built and run from parsed conditions and statements reach the recorder, so this
  // count shows that execution was actually exercised.
  EXPECT_GT(recorder.calls.size(), 50u);
}

}  // namespace
}  // namespace game
