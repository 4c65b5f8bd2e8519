// The "Talk Data" save section: the talk variables written and read back, and damaged
// sections refused whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/talk/talk_player_base.h"
#include "script_folder.h"
#include "tools/formats/talk_data_writer.h"

namespace game {
namespace {

using SectionBytes = std::vector<std::uint8_t>;
using testing_support::ScriptFolder;

// Each test gets its own temporary folder and player. The helpers move a section between a player
// and a file through the public load and save calls.
class TalkData : public ::testing::Test {
 protected:
  int LoadScript(CBaseTalkPlayer& into, const std::string& defines) {
    // Rewrites talk.pt with only a define block and loads it. The tests expect 1 when it loads.
    return into.Load(folder.Write("talk.pt", "<define>" + defines + "</define>"));
  }
  // Writes bytes to a file and lets the player read them.
  int LoadBytes(const SectionBytes& bytes) {
    // Returns what LoadVariables returns: the bytes it took (20 or 26 here), or 0 when it refused
    // the section.
    const std::string name = folder.Write("data.bin", std::string(bytes.begin(), bytes.end()));
    std::FILE* file = std::fopen(name.c_str(), "rb");
    const int result = player.LoadVariables(file);
    std::fclose(file);
    return result;
  }
  SectionBytes SaveBytes(CBaseTalkPlayer& from) {
    const std::string name = folder.Name("saved.bin");
    std::FILE* file = std::fopen(name.c_str(), "wb+");
    const int written = from.SaveVariables(file);
    std::fclose(file);
    std::FILE* in = std::fopen(name.c_str(), "rb");
    // Reads back exactly the count SaveVariables returned and then expects end of file, so the
    // test checks that the return equals the file's length. A negative return yields an empty
    // vector.
    SectionBytes bytes(static_cast<std::size_t>(written > 0 ? written : 0));
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    EXPECT_EQ(std::fgetc(in), EOF);
    std::fclose(in);
    return bytes;
  }
  // Expects the variable to exist.
  int Value(const std::string& name) { return player.FindVariable(name)->Value(); }

  ScriptFolder folder;
  CBaseTalkPlayer player;
};

// As the tests below assert, a 14-byte header is followed by one entry per variable. Each entry is
// a name-length byte, the name, and the value, so the single variable "a" gives 14 + 6 = 20 bytes.
const SectionBytes kTagAndOneVariable = {'T', 'a', 'l', 'k', ' ', 'D', 'a', 't', 'a', 0, 1, 0, 0, 0,
                                  1,   'a', 5,   0,   0,   0};

TEST_F(TalkData, OneVariableIsTwentyBytesAndRoundTrips) {
  ASSERT_EQ(LoadScript(player, "int a = 5"), 1);
  EXPECT_EQ(player.TalkDataBytes(), kTagAndOneVariable);
  const SectionBytes saved = SaveBytes(player);
  EXPECT_EQ(saved, kTagAndOneVariable);

  // Into a freshly reloaded script whose default differs, and with a name it does not know.
  CBaseTalkPlayer other;
  ASSERT_EQ(LoadScript(other, "int a = 9 int b = 2"), 1);
  other.FindVariable("b")->Assign(-7);
  ASSERT_EQ(LoadScript(player, "int a = 1"), 1);
  // The saved section has two one-letter variables, 14 + 6 + 6 = 26 bytes. Loading it replaces a's
  // value of 1 with 9 and adds b.
  EXPECT_EQ(LoadBytes(SaveBytes(other)), 26);
  EXPECT_EQ(Value("a"), 9);
  EXPECT_EQ(Value("b"), -7);  // created with the saved value

  CBaseTalkPlayer empty;
  // With no variables, only the 14-byte header is written, and its count is zero.
  EXPECT_EQ(SaveBytes(empty), (SectionBytes{'T', 'a', 'l', 'k', ' ', 'D', 'a', 't', 'a', 0, 0, 0, 0, 0}));
}

TEST_F(TalkData, VariablesAreWrittenInByteOrderOfTheirNames) {
  // The byte '_' sorts before 'b', so the written order is "a_", "ab", "b". The two-letter entries
  // take 7 bytes each and "b" takes 6, after the 14-byte header.
  ASSERT_EQ(LoadScript(player, "int b = 2 int ab = 3 int a_ = 1"), 1);
  const SectionBytes bytes = player.TalkDataBytes();
  ASSERT_EQ(bytes.size(), 14u + 7 + 7 + 6);
  // Offset 10 holds the variable count, 3 here.
  EXPECT_EQ(bytes[10], 3);
  EXPECT_EQ(std::string(bytes.begin() + 15, bytes.begin() + 17), "a_");
  EXPECT_EQ(bytes[17], 1);
  EXPECT_EQ(std::string(bytes.begin() + 22, bytes.begin() + 24), "ab");
  EXPECT_EQ(bytes[28], 1);
  EXPECT_EQ(bytes[29], 'b');
  EXPECT_EQ(bytes[30], 2);
}

TEST_F(TalkData, DamagedSectionsChangeNothing) {
  ASSERT_EQ(LoadScript(player, "int a = 3"), 1);
  std::vector<SectionBytes> damaged;
  // Adds every proper prefix of the valid section, from 0 to 19 bytes.
  for (std::size_t cut = 0; cut < kTagAndOneVariable.size(); ++cut)
    damaged.emplace_back(kTagAndOneVariable.begin(), kTagAndOneVariable.begin() + static_cast<std::ptrdiff_t>(cut));
  SectionBytes wrongTag = kTagAndOneVariable;
  wrongTag[9] = '!';
  damaged.push_back(wrongTag);
  SectionBytes negative = kTagAndOneVariable;
  // Sets the top byte of the count field at offsets 10 to 13, giving a negative count.
  negative[13] = 0x80;
  damaged.push_back(negative);
  // Sections whose count claims more entries than are present: 2 and 0x7FFFFFFF, for a single
  // entry.
  damaged.push_back(formats::talkDataSection({{"a", 5}}, 2));
  damaged.push_back(formats::talkDataSection({{"a", 5}}, 0x7FFFFFFF));
  SectionBytes longName = kTagAndOneVariable;
  // A name length of 200 runs past the end of the section.
  longName[14] = 200;
  damaged.push_back(longName);
  // Each damaged section must be refused whole: the result is 0, a keeps 3, and no variable is
  // added.
  for (const SectionBytes& bytes : damaged) {
    EXPECT_EQ(LoadBytes(bytes), 0) << bytes.size();
    EXPECT_EQ(Value("a"), 3);
    EXPECT_EQ(player.Variables().size(), 1u);
  }
  EXPECT_EQ(player.LoadVariables(nullptr), 0);
  // After all the refusals, the intact section still loads all 20 bytes and sets a to 5.
  EXPECT_EQ(LoadBytes(kTagAndOneVariable), 20);
  EXPECT_EQ(Value("a"), 5);
}

TEST_F(TalkData, AFailedWriteIsReported) {
  ASSERT_EQ(LoadScript(player, "int a = 5"), 1);
  // The empty file is opened read-only, so writing the section fails and SaveVariables reports -1,
  // as it does for a null file.
  const std::string name = folder.Write("read_only.bin", "");
  std::FILE* file = std::fopen(name.c_str(), "rb");
  EXPECT_EQ(player.SaveVariables(file), -1);
  std::fclose(file);
  EXPECT_EQ(player.SaveVariables(nullptr), -1);
}

}  // namespace
}  // namespace game
