/*
 * Tests the talk-script parser. Each case writes script text into a temporary folder and runs
 * ParseTalkScript into a CBaseTalkPlayer. It then checks the tree of talks, lists and sentences,
 * the inherited styles, name and variable lookups, and the diagnostics raised along the way. Cases
 * that need an untouched player build a local one, but their messages still land in the fixture's
 * shared capture. Results are read through accessors and through the text Dump prints.
 */
#include "game/talk/talk_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "expression_text.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_player_base.h"
#include "script_folder.h"

namespace game {
namespace {

using testing_support::ExpressionText;
using testing_support::ScriptFolder;
using Messages = std::vector<std::string>;

// A macro rather than only a std::string, so the bytes can be joined by literal concatenation
// inside the expected Dump text; kPlayer serves runtime concatenation.
#define PLAYER "\xAA\xB1\xAE\x61"  // "玩家" in Big5
const std::string kPlayer = PLAYER;

// Every test gets a new folder, player and capture.
class TalkScripts : public ::testing::Test {
 protected:
  // Parses a script written as the folder's "talk.pt".
  TalkScriptParseOutcome Parse(const std::string& text) {
    // Always writes to the same "talk.pt", overwriting the previous text. Include tests rely on
    // this name as the file that includes others and as the one a self-include must match.
    return ParseTalkScript(player, folder.Write("talk.pt", text));
  }
  // The gtest capture must be closed by GetCapturedStdout before another capture starts, so Dump
  // reads and returns in one step.
  std::string Dump() {
    testing::internal::CaptureStdout();
    player.Dump();
    return testing::internal::GetCapturedStdout();
  }
  CBaseListContainer* Talk(int index) { return player.GetChild(index); }
  // Yields nullptr for nodes that are not sentences, so the ->text checks below assume the child
  // really is a sentence.
  CSentence* Sentence(CBaseListContainer* node) { return dynamic_cast<CSentence*>(node); }

  ScriptFolder folder;
  CBaseTalkPlayer player;
  // Collects every diagnostic raised while the fixture lives, including those from locally built
  // players.
  ScriptDiagnosticCapture diagnostics;
};

TEST_F(TalkScripts, BuildsTalksOfNestedListsAndSentences) {
  // The define covers an int given a fraction, types that create no variable, and root styles. The
  // string collapses inner whitespace and trims its ends. The talk nests every list kind, and an
  // upper-case TALK adds an empty second talk.
  const auto outcome = Parse(R"(<define>
  int gold = 12.9
  int met
  color red = 255 0 0
  size box = 10 20
  vector3 v
  vector2 w = 1 2
  bgcolor = (9, 8, 7)
  border = 2
  speaker = "Nobody"
</define>
<string greeting>Good   morning,
   traveller  </string>
<talk aname="innkeeper" if="met == 0" script="met = 1">
  <li speaker="Innkeeper">##greeting</li>
  <sl aname=rooms>
    <li sp="Innkeeper">A room?</li>
    <rl>
      <li>Yes.</li>
      <li speaker="Innkeeper">No.</li>
    </rl>
  </sl>
  <li speaker="Innkeeper">What now?
    <ol>
      <li link="rooms">Rooms</li>
      <li func="END" event="GAME_1">Bye</li>
    </ol>
  </li>
</talk>
<TALK aname="empty"></talk>
)");
  // opened, a zero result and a closed root mean the whole file was read and accepted.
  EXPECT_TRUE(outcome.opened);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_FALSE(outcome.rootLeftOpen);
  // In the dump, a sentence with no speaker prints the player name. sp works like speaker. A
  // sentence holding an options list prints its own member count, and the empty talk prints no
  // count line.
  EXPECT_EQ(diagnostics.messages, Messages{});
  // clang-format off
  EXPECT_EQ(Dump(),
            "Talk\n3 members\n"
            "Innkeeper:Good morning, traveller\n"
            "Sequence list\n2 members\n"
            "Innkeeper:A room?\n"
            "Random list\n2 members\n"
            PLAYER ":Yes.\n"
            "Innkeeper:No.\n"
            "Innkeeper:What now?\n1 members\n"
            "Optional list\n2 members\n"
            PLAYER ":Rooms\n"
            PLAYER ":Bye\n"
            "Talk\n");
  // clang-format on

  ASSERT_EQ(player.ChildCount(), 2);
  CBaseListContainer* talk = Talk(0);
  EXPECT_EQ(player.FindName("innkeeper"), talk);
  EXPECT_EQ(player.FindName("empty"), Talk(1));
  // Names inside a talk are registered with the player, so an inner list is found the same way as
  // a talk.
  EXPECT_EQ(player.FindName("rooms"), talk->GetChild(1));
  EXPECT_EQ(talk->Parent(), nullptr);
  EXPECT_EQ(talk->GetChild(1)->Parent(), talk);
  // ExpressionText prints conditions in prefix form and a script as a bracketed list of
  // statements.
  EXPECT_EQ(ExpressionText(talk->Condition()), "(== met 0)");
  EXPECT_EQ(ExpressionText(talk->Script()), "[(= met 1)]");
  // Only int declarations become variables, which is why the count below is 2; 12.9 is stored as
  // 12.
  EXPECT_EQ(player.FindVariable("gold")->Value(), 12);
  EXPECT_EQ(player.Variables().size(), 2u);

  EXPECT_EQ(player.style.bgcolor, (StyleColor{9, 8, 7}));
  EXPECT_EQ(player.style.border, 2);
  EXPECT_EQ(player.speaker, "Nobody");
  // The talk copies the root style but not the root speaker, which stays empty on the talk.
  EXPECT_EQ(talk->style.bgcolor, (StyleColor{9, 8, 7}));
  EXPECT_EQ(talk->speaker, "");

  // Child 2 is the "What now?" sentence; its only child is the options list.
  CBaseListContainer* options = talk->GetChild(2)->GetChild(0);
  EXPECT_EQ(options->GetChild(0)->link, "rooms");
  // func values are lowercased, while event keeps its case.
  EXPECT_EQ(options->GetChild(1)->func, "end");
  EXPECT_EQ(options->GetChild(1)->event, "GAME_1");
  // After Resolve, the "rooms" link points at the list of that name, and no messages are logged.
  EXPECT_EQ(talk->Resolve(player), 3);
  EXPECT_EQ(options->GetChild(0)->LinkTarget(), talk->GetChild(1));
  EXPECT_EQ(player.MessageCount(), 0);
}

TEST_F(TalkScripts, KeywordsAndAttributeNamesIgnoreCaseButValuesKeepTheirs) {
  // Bare attribute values come out lowercased ("Bare" is found as "bare", "Voice01" becomes
  // "voice01"). Quoted aname and speaker values keep their case.
  Parse(R"(<Talk ANAME=Bare><LI Speaker="MixedCase" Audio=Voice01 pose=sit>x</LI></TALK>
<talk aname="Quoted"><list func=Back>y</list></talk>)");
  EXPECT_EQ(diagnostics.messages, Messages{});
  ASSERT_EQ(player.ChildCount(), 2);
  EXPECT_EQ(player.FindName("bare"), Talk(0));
  EXPECT_EQ(player.FindName("Quoted"), Talk(1));
  CBaseListContainer* line = Talk(0)->GetChild(0);
  EXPECT_EQ(line->speaker, "MixedCase");
  EXPECT_EQ(line->audio, "voice01");
  EXPECT_EQ(line->pose, "sit");
  EXPECT_EQ(Talk(1)->GetChild(0)->func, "back");
}

TEST_F(TalkScripts, DefineTagsTextsAndCommentsFollowTheScannerRules) {
  // Spaces are allowed inside the define brackets, and the closing tag may be in any case. A
  // "#INCLUDE" inside sentence text is plain text, and a sentence of only blanks ends up empty.
  Parse(
      "< define >\nint a\n</ DEFINE >\n"
      "<!-- a comment -->\n"
      "<talk><li>Hello,   world  \n</li><li>#INCLUDE \"x\"</li><li> \t</li></talk>\n");
  EXPECT_EQ(diagnostics.messages, Messages{});
  EXPECT_NE(player.FindVariable("a"), nullptr);
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(Sentence(Talk(0)->GetChild(0))->text, "Hello, world");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(1))->text, "#INCLUDE \"x\"");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(2))->text, "");

  // A comment ends at its first '>'; a newline inside "<define>" makes an unknown tag.
  CBaseTalkPlayer other;
  ParseTalkScript(other, folder.Write("other.pt", "<!-- <li> -->\n<\ndefine></define>"));
  EXPECT_EQ(other.ChildCount(), 0);
  // Checked with GE so the indexing below is guarded; more recovery messages may follow.
  ASSERT_GE(diagnostics.messages.size(), 2u);
  EXPECT_EQ(diagnostics.messages[0], "parse error");
  EXPECT_EQ(diagnostics.messages[1], "Structure error.");
}

TEST_F(TalkScripts, DefinedStringsAreLookedUpByTheNameAsScanned) {
  // String names are lowercased when bare, so "greeting" collides with "Greeting" and the first
  // value stays. References are looked up exactly as written. A string used before its definition
  // is not found, and an unknown reference leaves the sentence empty.
  Parse(R"(<string Greeting>Hello</string>
<string "Quoted">Hi</string>
<string greeting>Again</string>
<talk><li>##greeting</li><li>##Greeting</li><li>##Quoted</li><li>##later</li></talk>
<string later>Late</string>)");
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(Sentence(Talk(0)->GetChild(0))->text, "Hello");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(1))->text, "");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(2))->text, "Hi");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(3))->text, "");
  // Messages come in source order: the duplicate first, then each failed lookup.
  EXPECT_EQ(diagnostics.messages,
            (Messages{"string greeting already defined", "string Greeting is not defined",
                      "string later is not defined"}));

  // Defined strings do not survive into the next parse.
  CBaseTalkPlayer next;
  // A new parse starts with no defined strings, even for the same player type.
  ParseTalkScript(next, folder.Write("next.pt", "<talk><li>##later</li></talk>"));
  EXPECT_EQ(diagnostics.messages.back(), "string later is not defined");
}

TEST_F(TalkScripts, ColourAndNumberValuesInTagsAndInDefine) {
  // Inside define, numbers may stand bare. In a tag they must be parenthesised or quoted, with
  // commas or spaces between them.
  Parse(R"(<define> fontsize = 16 18 highlight = "1,2,3" border = 2 </define>
<talk bgcolor=(255,0,0) fontcolor="255,0,0" speakercolor=(1 2 3) selectedcolor="4,5"
      position=(5,400) size="700,150" opaque=(0.5) speed=(20) fontxstep="22" border=(3)
      linexstep=(1) lineystep="25" fontystep=(.5) headerspace=(-1) header=":">
  <sl><li>x</li></sl>
</talk>)");
  EXPECT_EQ(diagnostics.messages, Messages{});
  EXPECT_EQ(player.style.fontsize, (StylePair{16, 18}));
  EXPECT_EQ(player.style.highlight, (StyleColor{1, 2, 3}));
  EXPECT_EQ(player.style.border, 2);
  ASSERT_EQ(player.ChildCount(), 1);
  const TalkStyle& style = Talk(0)->style;
  EXPECT_EQ(style.bgcolor, (StyleColor{255, 0, 0}));
  EXPECT_EQ(style.fontcolor, (StyleColor{255, 0, 0}));
  EXPECT_EQ(style.speakercolor, (StyleColor{1, 2, 3}));
  EXPECT_EQ(style.selectedcolor, (StyleColor{4, 5, 50}));  // the blue keeps the root default
  EXPECT_EQ(style.position, (StylePair{5, 400}));
  EXPECT_EQ(style.size, (StylePair{700, 150}));
  EXPECT_FLOAT_EQ(style.opaque, 0.5f);
  EXPECT_FLOAT_EQ(style.fontystep, 0.5f);
  EXPECT_FLOAT_EQ(style.headerspace, -1);
  EXPECT_EQ(style.border, 3);
  EXPECT_EQ(style.header, ":");
  // fontsize is not set on the talk, so the root value from define carries over.
  EXPECT_EQ(style.fontsize, (StylePair{16, 18}));
  // The list inherits the talk's values, its speed included.
  const TalkStyle& inner = Talk(0)->GetChild(0)->style;
  EXPECT_EQ(inner.bgcolor, (StyleColor{255, 0, 0}));
  EXPECT_EQ(inner.speed, 20);
  EXPECT_EQ(inner.border, 3);
}

// A colour takes the values its three numbers or its text "r,g,b" give, whatever they are (a word
// "nan" read as no number, a number beyond the floats as infinite); text where a number is looked
// for ends the values read, and fewer than three are as many values. The script loads.
TEST_F(TalkScripts, AColourTakesTheValuesItsNumbersOrItsTextGive) {
  // Forty nines exceed the float range and are read as infinity.
  const std::string huge(40, '9');
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string define;
    StyleColor bgcolor;
  } cases[] = {
      {"bgcolor = nan 24 48", {nan, 0, 0}},
      {"bgcolor = \"16,nan,48\"", {16, nan, 48}},
      {"bgcolor = \"16,inf,48\"", {16, inf, 48}},
      {"bgcolor = " + huge + " 24 48", {inf, 24, 48}},
      {"bgcolor = \"16,24,abc\"", {16, 24, 0}},
      {"bgcolor = \"16,24\"", {16, 24, 0}},
      {"bgcolor = 16 24 48", {16, 24, 48}},
  };
  for (const Case& c : cases) {
    CBaseTalkPlayer fresh;
    // Each case gets its own player, so no colour leaks from one case into the next.
    const std::string script = "<define>" + c.define + "</define><talk><li>x</li></talk>";
    EXPECT_EQ(fresh.Load(folder.Write("colour.pt", script)), 1) << c.define;
    EXPECT_EQ(fresh.state, kTalkLoaded) << c.define;
    // NanSensitiveFloatEq lets a NaN channel match an expected NaN, which plain equality never
    // would.
    EXPECT_THAT(fresh.style.bgcolor, ::testing::Pointwise(::testing::NanSensitiveFloatEq(), c.bgcolor)) << c.define;
    EXPECT_EQ(fresh.ChildCount(), 1) << c.define;
  }
}

TEST_F(TalkScripts, ATalksSpeedIsThePlayersTextSpeedNotTheDefinedOne) {
  player.textSpeed = 5;
  // The talk without speed gets the player's textSpeed (5), not the defined 40. An explicit
  // speed=(9) on a talk wins and passes to its children.
  Parse("<define>speed = 40</define><talk><li>x</li></talk><talk speed=(9)><li>y</li></talk>");
  EXPECT_EQ(player.style.speed, 40);
  EXPECT_EQ(Talk(0)->style.speed, 5);
  EXPECT_EQ(Talk(0)->GetChild(0)->style.speed, 5);
  EXPECT_EQ(Talk(1)->GetChild(0)->style.speed, 9);
}

TEST_F(TalkScripts, BareNumbersInATagAreNotNumbers) {
  // The scanner rejects each digit of the bare values one by one, giving five unknown tokens. The
  // error production then reports the colour, and the talk is still built with bgcolor left at
  // zero.
  Parse("<talk bgcolor=255 0 0 ><li>x</li></talk>");
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(Talk(0)->style.bgcolor, (StyleColor{0, 0, 0}));
  EXPECT_EQ(diagnostics.messages,
            (Messages{"Unknown token 2\n", "Unknown token 5\n", "Unknown token 5\n", "Unknown token 0\n",
                      "Unknown token 0\n", "parse error", "bgColor=\"??,??,??\""}));

  // border has no error form: the broken talk is given up and the next one is read.
  CBaseTalkPlayer other;
  diagnostics.messages.clear();
  ParseTalkScript(
      other, folder.Write("other.pt", "<talk aname=a border=2><li>x</li></talk>\n<talk border=(2)></talk>"));
  ASSERT_EQ(other.ChildCount(), 1);
  EXPECT_EQ(other.GetChild(0)->style.border, 2);
  EXPECT_EQ(other.FindName("a"), nullptr);
  EXPECT_EQ(diagnostics.messages[0], "Unknown token 2\n");
  EXPECT_EQ(diagnostics.messages[1], "parse error");
}

TEST_F(TalkScripts, SomeAttributeErrorsDropWhatTheScannerReadAhead) {
  // After the font and audio errors, the first character of the following text is lost ("abc"
  // becomes "bc"); after the opaque error it is kept.
  Parse("<talk><li font>abc</li><li audio>def</li><li opaque>ghi</li></talk>");
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(Sentence(Talk(0)->GetChild(0))->text, "bc");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(1))->text, "ef");
  EXPECT_EQ(Sentence(Talk(0)->GetChild(2))->text, "ghi");
  EXPECT_EQ(diagnostics.messages,
            (Messages{"parse error", "font=\"??\", no font assigned.", "parse error",
                      "audio=\"????\", no filename assigned.", "parse error", "opaque=\"??\""}));
}

TEST_F(TalkScripts, SpeakerFlagTellsWhetherThePlayerSpeaks) {
  // The flag is 1 for a line with no speaker or a speaker exactly equal to kPlayer. Any other
  // speaker, even one that only starts with kPlayer, gives 0.
  Parse("<talk><li>a</li><li speaker=\"" + kPlayer +
        "\">b</li><li speaker=\"Ann\">c</li>"
        "<li speaker=\"" +
        kPlayer + "x\">d</li></talk>");
  ASSERT_EQ(player.ChildCount(), 1);
  const int expected[] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Talk(0)->GetChild(i)->speakerIsPlayer, expected[i]) << i;

  // Unquoted, the Big5 bytes are characters no tag rule expects (the last one is an 'a').
  CBaseTalkPlayer other;
  ParseTalkScript(other, folder.Write("other.pt", "<talk><li speaker=" PLAYER ">e</li></talk>"));
  ASSERT_EQ(other.ChildCount(), 1);
  EXPECT_EQ(other.GetChild(0)->GetChild(0)->speaker, "a");
  // One unknown-token message for each of the first three bytes, each followed by a newline.
  EXPECT_EQ(diagnostics.messages,
            (Messages{"Unknown token \xAA\n", "Unknown token \xB1\n", "Unknown token \xAE\n"}));
}

TEST_F(TalkScripts, VariablesAreFoundOnlyWhenDeclaredBeforeAndInLowerCase) {
  Parse(R"(<define>int Gold = 3</define>
<talk if="Gold == 3"><li if="gold == 3">x</li><li if="later == 0">y</li></talk>
<define>int later int gold</define>)");
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(ExpressionText(Talk(0)->Condition()), "(== <none> 3)");
  EXPECT_EQ(ExpressionText(Talk(0)->GetChild(0)->Condition()), "(== gold 3)");
  EXPECT_EQ(ExpressionText(Talk(0)->GetChild(1)->Condition()), "(== <none> 0)");
  EXPECT_EQ(diagnostics.messages,
            (Messages{"variable Gold is not defined", "variable later is not defined"}));
  EXPECT_EQ(player.Messages(), Messages{"Symble Name:\"gold\" was used again\n"});
}

TEST_F(TalkScripts, IncludesReadRelativeToTheIncludingFileWhateverTheCase) {
  // Paths use backslashes and differ in case from the files on disk. Each include is resolved from
  // the directory of the file that names it, so "..\\common.pt" from Talks reaches the folder
  // root.
  folder.Write("Talks/Shop.PT", "#include \"..\\common.pt\"\n<talk aname=shop><li>Buy?</li></talk>");
  folder.Write("common.pt", "<string hello>Hello</string>");
  Parse("#include \"talks\\shop.pt\"\n<talk><li>##hello</li></talk>");
  EXPECT_EQ(diagnostics.messages, Messages{});
  ASSERT_EQ(player.ChildCount(), 2);
  EXPECT_EQ(player.FindName("shop"), Talk(0));
  EXPECT_EQ(Sentence(Talk(1)->GetChild(0))->text, "Hello");
}

TEST_F(TalkScripts, AScriptIncludingItselfUnderAnotherSpellingIsReadOnce) {
  folder.Write("other.pt", "#include \"TALK.PT\"\n<talk aname=other></talk>");
  // The root reached through ".\\Talk.pt" and through "TALK.PT" inside other.pt is refused both
  // times. That leaves only the talks "main" and "other".
  Parse("#include \".\\Talk.pt\"\n#include \"other.pt\"\n<talk aname=main></talk>");
  EXPECT_EQ(diagnostics.messages,
            (Messages{"recusive include file .\\Talk.pt", "recusive include file TALK.PT"}));
  EXPECT_EQ(player.ChildCount(), 2);
  EXPECT_EQ(player.MessageCount(), 0);  // no name was entered twice
}

TEST_F(TalkScripts, IncludesStayInsideTheScriptsFolderAndNestOnlySoDeep) {
  ScriptFolder outside;
  outside.Write("secret.pt", "<talk aname=secret></talk>");
  // Reaches a sibling folder through "..", which is refused just like the absolute path below.
  const std::string escape = "../" + outside.Root().filename().string() + "/secret.pt";
  for (int i = 0; i < 20; ++i)
    folder.Write("chain" + std::to_string(i) + ".pt",
                 "#include \"chain" + std::to_string(i + 1) + ".pt\"\n<talk></talk>");
  // The last include has no closing quote, which causes the unknown token and the errors that end
  // the expected list.
  Parse("#include \"missing.pt\"\n#include \"" + escape + "\"\n#include \"" + outside.Name("secret.pt") +
        "\"\n#include \"chain0.pt\"\n#include \"nothing");
  EXPECT_EQ(player.FindName("secret"), nullptr);
  EXPECT_EQ(player.ChildCount(), 15);  // the root and 15 chain files were open at the deepest
  EXPECT_EQ(diagnostics.messages,
            (Messages{"Can't find include file missing.pt", "Can't find include file " + escape,
                      "Can't find include file " + outside.Name("secret.pt"),
                      "include file chain15.pt nested too deep", "Unknown token \"", "parse error",
                      "Structure error.", "Structure error."}));
}

TEST_F(TalkScripts, ATalkLeftUnfinishedBySyntaxErrorsIsDroppedWithItsNames) {
  Parse(
      "<talk aname=broken><sl aname=inner><li>x</li></sl></talk li  >\n"
      "<talk aname=whole><li aname=line>y</li></talk>");
  EXPECT_EQ(diagnostics.messages[1], "\">\" expected");
  ASSERT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(player.FindName("whole"), Talk(0));
  EXPECT_EQ(player.FindName("line"), Talk(0)->GetChild(0));
  EXPECT_EQ(player.FindName("broken"), nullptr);
  EXPECT_EQ(player.FindName("inner"), nullptr);

  CBaseTalkPlayer other;
  // A talk with no end tag at end of file still returns 0 but builds nothing.
  const auto outcome = ParseTalkScript(other, folder.Write("open.pt", "<talk aname=last><li>z</li>"));
  EXPECT_EQ(outcome.result, 0);  // the missing end is absorbed as a structure error
  EXPECT_EQ(other.ChildCount(), 0);
  EXPECT_EQ(other.FindName("last"), nullptr);
}

// Each script triggers one error production; the expected list ends at that production's own
// message.
TEST_F(TalkScripts, ErrorProductionsReportTheirMessages) {
  struct Case {
    const char* script;
    Messages messages;
  };
  const Case cases[] = {
      {"hello", {"parse error", "Structure error."}},
      {"<talk><li>x</li></talk", {"parse error", "\">\" expected"}},
      {"<talk><li>x</li></talkx>", {"Unknown token talkx", "parse error", "\"</TALK>\" expected"}},
      {"<talk><sl><li>x</li></ol></talk>", {"parse error", "\"</SL>\" expected"}},
      {"<talk><rl><li>x</li></sl></talk>", {"parse error", "\"</RL>\" expected"}},
      {"<talk><ol><li>x</li></rl></talk>", {"parse error", "\"</OL>\" expected"}},
      {"<talk><li>x</sl></talk>", {"parse error", "\"</LI>\" expected"}},
      {"<talk aname></talk>", {"parse error", "aname=\"????\" , no name assigned."}},
      {"<talk func></talk>", {"parse error", "\"=xxx\" expected"}},
      {"<talk link=(1)></talk>", {"parse error", "link=?? , no link assigned."}},
      {"<talk fontsize=(3)></talk>", {"parse error", "missing font height"}},
      {"<talk fontsize=></talk>", {"parse error", "missing font width & height"}},
      {"<talk speaker=></talk>", {"parse error", "Speaker=\"????\", no speaker assigned"}},
      {"<talk bgcolor=></talk>", {"parse error", "bgColor=\"??,??,??\""}},
      {"<talk if=(1)></talk>", {"parse error", "if=\"xxxx\""}},
      {"<string x>text</talk>", {"parse error", "</string> expected"}},
      {"<string>text</string>", {"parse error", "define string error"}},
      {"<define> int </define>", {"parse error", "</define> expected"}},
      {"<talk <li>x</li></talk>", {"Unknown token <\n", "parse error", "\">\" expected"}},
      {"<talk><sl font>", {"parse error", "font=\"??\", no font assigned."}},
      {"<talk><li><ol></ol></talk>", {"parse error", "\"</LI>\" expected"}},
  };
  // Recovery goes on after the message; only the messages up to it are checked.
  for (const Case& c : cases) {
    CBaseTalkPlayer fresh;
    diagnostics.messages.clear();
    ParseTalkScript(fresh, folder.Write("case.pt", c.script));
    // Trims extra recovery messages so they are not compared. If fewer messages arrive than
    // expected, the sizes differ and the case fails.
    diagnostics.messages.resize(std::min(diagnostics.messages.size(), c.messages.size()));
    EXPECT_EQ(diagnostics.messages, c.messages) << c.script;
  }
}

TEST_F(TalkScripts, ParseResultsTellWhereTheParseEnded) {
  // A file that cannot be opened, or an empty name, reports opened as false.
  EXPECT_FALSE(ParseTalkScript(player, folder.Name("absent.pt")).opened);
  EXPECT_FALSE(ParseTalkScript(player, folder.Name("")).opened);
  const auto empty = Parse("");
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.result, 0);
  // Input ending inside a tag gives result 1, with the root already closed.
  const auto cut = Parse("<talk");
  EXPECT_EQ(cut.result, 1);
  EXPECT_FALSE(cut.rootLeftOpen);
  std::string deep = "<talk>";
  // 1100 nested lists exceed the parser's stack. This gives result 2, leaves the root open and
  // reports only the overflow.
  for (int i = 0; i < 1100; ++i) deep += "<sl>";
  diagnostics.messages.clear();
  const auto overflow = Parse(deep);
  EXPECT_EQ(overflow.result, 2);
  EXPECT_TRUE(overflow.rootLeftOpen);
  EXPECT_EQ(diagnostics.messages, Messages{"parser stack overflow"});
}

}  // namespace
}  // namespace game
