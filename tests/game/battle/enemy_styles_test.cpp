// Fighting styles from Ai.txt and the display names from Info.txt.
#include "game/battle/fighting_styles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "temp_folder.h"

namespace {

// Each test writes its data files into a fresh temporary folder.
class Styles : public ::testing::Test {
 protected:
  void writeText(const std::string& name, const std::string& text) {
    folder.write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Loads one model's style and returns its flags in order; the list counts from 1, so the loop
  // runs 1 to Count, and the loader's return value is passed out through matched when asked for.
  std::vector<int> flagsOf(const std::string& model, int* matched = nullptr) {
    game::StyleFlagList list;
    const int result = game::LoadFightingStyle(game::kFightingStyleFile, model, list);
    if (matched) *matched = result;
    std::vector<int> flags;
    for (int n = 1; n <= list.Count(); ++n) flags.push_back(list.Nth(n));
    return flags;
  }
  testing_support::TempFolder folder{true};
};

// Only lines between #BEGIN_STY and #END_STY are styles, and the first line that matches without
// regard to case wins: e311 takes E311's line, whose 1s stand at positions 4 and 11.
TEST_F(Styles, TheFirstLineForTheModelWinsLetterCaseAside) {
  writeText("Creature/Battle/Ai.txt",
            "// name  1 2 3 4 5 6 7 8 9 10 11 12 13\n"
            "OUTSIDE 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
            "#BEGIN_STY\n"
            "e101 1 0 0 0 0 0 0 0 0 0 0 0 0 // a remark\n"
            "E311 0 0 0 1 0 0 0 0 0 0 1 0 0\n"
            "e311 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
            "e200 2 1 1 1\n"
            "#END_STY\n");
  int matched = 0;
  EXPECT_EQ(flagsOf("e311", &matched), (std::vector<int>{4, 11}));
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(flagsOf("E101"), (std::vector<int>{1}));
  // For e200's line "2 1 1 1", position 1 holds 2 and stays off, positions 2 to 4 are on, and the
  // missing 5 to 13 stay off.
  EXPECT_EQ(flagsOf("e200"), (std::vector<int>{2, 3, 4})) << "values other than 1 and missing numbers leave flags off";
  EXPECT_EQ(flagsOf("OUTSIDE", &matched), std::vector<int>{}) << "lines outside the block are not styles";
  EXPECT_EQ(matched, 0);
}

TEST_F(Styles, AMissingFileOrALongNameGivesNoFlags) {
  // No file has been written yet.
  EXPECT_EQ(flagsOf("e311"), std::vector<int>{});
  writeText("Creature/Battle/Ai.txt", "#BEGIN_STY\n" + std::string(40, 'A') + " 1 1 1 1 1 1 1 1 1 1 1 1 1\n#END_STY\n");
  EXPECT_EQ(flagsOf(std::string(40, 'A')), std::vector<int>{}) << "the file's name is cut to 31 characters";
  // Thirty-one A's match the cut name and get all 13 flags.
  EXPECT_EQ(flagsOf(std::string(31, 'A')).size(), 13u);
}

// Without the model's line, whole, the enemy cannot fight as it should, but the battle goes on:
// the file is told once a run when it is missing, lacks the model's line or holds it cut short.
TEST_F(Styles, TheFileIsToldWithoutTheModelsWholeLine) {
  const std::vector<std::string> told{"Error to load Creature\\Battle\\Ai.txt!"};
  // Collects the texts of every message box shown during one style load.
  const auto boxesFor = [this](const std::string& model) {
    testing_support::MessageBoxCapture capture;
    flagsOf(model);
    std::vector<std::string> texts;
    for (const auto& box : capture.boxes) texts.push_back(box.text);
    return texts;
  };
  // Each row gives the fault, the file text to write, and a model that triggers the fault.
  const struct {
    const char* fault;
    std::string text;  // empty: no file
    const char* model;
  } cases[] = {
      {"missing", "", "e311"},
      {"its line cut short", "#BEGIN_STY\ne311 0 0 0 1 0 0 0 0 0 0 1 0 0\ne200 1 1\n#END_STY\n", "e200"},
      {"no line for it", "#BEGIN_STY\ne311 0 0 0 1 0 0 0 0 0 0 1 0 0\n#END_STY\n", "e101"},
      {"the file cut short", "#BEGIN_STY\ne311 0 0 0 1 0 0", "e311"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Each case starts without the file; it is written again only when the case has text.
    std::filesystem::remove(folder.path / "Creature/Battle/Ai.txt");
    if (!c.text.empty()) writeText("Creature/Battle/Ai.txt", c.text);
    QxForgetFilesToldOnce();  // each fault a run of its own
    // The first load in a run shows the one message; a second load in the same run shows none.
    EXPECT_EQ(boxesFor(c.model), told);
    EXPECT_TRUE(boxesFor(c.model).empty()) << "told again in the same run";
  }
  // With the model's whole line present, no message is shown even in a fresh run.
  writeText("Creature/Battle/Ai.txt", "#BEGIN_STY\ne311 0 0 0 1 0 0 0 0 0 0 1 0 0\n#END_STY\n");
  QxForgetFilesToldOnce();
  EXPECT_TRUE(boxesFor("e311").empty()) << "its whole line";
}

TEST_F(Styles, FlagListsKeepEachFlagOnceAndCountFromOne) {
  game::StyleFlagList list;
  // The second Add(4) is dropped, leaving a count of 2; Nth(0) and Nth(3) fall outside 1 to Count
  // and give 0.
  list.Add(4);
  list.Add(202);
  list.Add(4);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Nth(0), 0);
  EXPECT_EQ(list.Nth(2), 202);
  EXPECT_EQ(list.Nth(3), 0);
  EXPECT_TRUE(list.Contains(202));
  list.Clear();
  EXPECT_FALSE(list.Contains(4));
}

TEST_F(Styles, InfoNamesAreWordsNumberedFromZeroWithCommentsSkipped) {
  // A '#' line is skipped, ';' ends the text on its line, and every remaining word is a name:
  // zero, Approach, Strafe, the 70 x's cut to 63, and Last, five in all.
  writeText("Creature/Battle/Info.txt", "# names\nzero Approach ; comment\n  Strafe\n" + std::string(70, 'x') + " Last\n");
  const auto names = game::ReadAiNames(game::kAiNamesFile);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names.at(0), "zero");
  EXPECT_EQ(names.at(2), "Strafe");
  EXPECT_EQ(names.at(3), std::string(63, 'x'));
  EXPECT_EQ(names.at(4), "Last");
  // A missing file gives an empty list.
  EXPECT_TRUE(game::ReadAiNames("missing.txt").empty());
}

}  // namespace
