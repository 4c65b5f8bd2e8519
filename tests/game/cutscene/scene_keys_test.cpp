// Key kinds: the factories, the packed blocks and text lines of all 28 kinds against the
// cut-scene writer, coded words and damaged fields.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "game/cutscene/key_manager.h"
#include "game/cutscene/scene_keys.h"
#include "tools/formats/cutscene_writer.h"

namespace {

using formats::SpKey;
using game::SceneReadStream;

// Copies every character, embedded NUL bytes included, because the string's size bounds the copy;
// the writer's packed blocks hold zero bytes.
std::vector<std::uint8_t> keyBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A nonzero binary writes the packed block and zero writes the text lines, so the result compares
// directly with the writer's output in the same form.
std::string writeKey(game::SKey& key, int binary) {
  std::ostringstream out;
  key.Write(out, binary);
  return out.str();
}

// Reads a key of the kind from bytes in one form; null when the factory or read refuses.
std::unique_ptr<game::SKey> readKey(int id, const std::string& bytes, int binary) {
  // Frame 7 is not among the compared bytes: the round-trip test expects these keys' blocks to
  // equal samples that were written at frame 1.
  auto key = game::CreateKeyFromTypeId(id, 7);
  if (!key) return nullptr;
  const std::vector<std::uint8_t> data = keyBytes(bytes);
  SceneReadStream in(data, !binary);
  if (key->Read(in, binary) != 0) return nullptr;
  return key;
}

// One sample per kind, 28 in all: ids 0 to 260 in steps of ten, plus 35. Each sample is at frame
// 1, with values chosen mostly away from zero so that a dropped or misplaced field changes the
// written bytes.
std::vector<SpKey> everyKind() {
  return {
      {0, 1, {1}},
      {10, 1, {1}},
      {20, 1, {1}},
      {30, 1, {1, 0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 10.0f, 20.5f, -30.0f}},
      {35, 1, {2, "hero", "Bip01Hand"}},
      {40, 1, {0, 1, 5, 10.5f, -2.25f, 3.0f}},
      {50, 1, {1, 3, 2, 16, 2, 9, 4}},
      {60, 1, {1, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f, 6.0f, 7.0f}},
      {70, 1, {0, 1}},
      {80, 1, {3, 5, 1}},
      {90, 1, {0, 0.25f}},
      {100, 1, {-2}},
      {110, 1, {1.5f, 2.0f, 3.0f, 1}},
      {120, 1, {"target_board", 10, 0}},
      {130, 1, {45.5f, 1}},
      {140, 1, {16777217, 1}},
      {150, 1, {"E01", 1, 30}},
      {160, 1, {4}},
      {170, 1, {5}},
      {180, 1, {1}},
      {190, 1, {255, 128, 0}},
      {200, 1, {1}},
      {210, 1, {0.5f, 0.25f, 1.0f, 0}},
      {220, 1, {3}},
      {230, 1, {0}},
      {240, 1, {100, 200}},
      {250, 1, {1, 2, 3}},
      {260, 1, {4, 5, 6}},
  };
}

TEST(SceneKeys, EveryKindRoundTripsInBothForms) {
  const std::vector<SpKey> kinds = everyKind();
  ASSERT_EQ(kinds.size(), 28u);
  for (const SpKey& sample : kinds) {
    SCOPED_TRACE(sample.typeId);
    const std::string binary = sample.Write(true);
    const std::string text = sample.Write(false);
    auto fromBinary = readKey(sample.typeId, binary, 1);
    auto fromText = readKey(sample.typeId, text, 0);
    ASSERT_TRUE(fromBinary && fromText);
    EXPECT_EQ(fromBinary->GetTypeId(), sample.typeId);
    // A key read from either form must write both forms exactly as the writer did, so binary
    // reading, text reading and both write paths are checked against each other.
    EXPECT_EQ(writeKey(*fromBinary, 1), binary);
    EXPECT_EQ(writeKey(*fromBinary, 0), text);
    EXPECT_EQ(writeKey(*fromText, 1), binary);
    EXPECT_EQ(writeKey(*fromText, 0), text);
    // The packed block's length must equal the size the writer gives for the kind.
    EXPECT_EQ(binary.size(), formats::spKeyBlockBytes(sample.typeId));
    // The keyword factory makes the same kind.
    auto byWord = game::CreateKeyFromKeyword(formats::spKeyKeyword(sample.typeId).c_str(), 3);
    ASSERT_TRUE(byWord);
    EXPECT_EQ(byWord->GetTypeId(), sample.typeId);
    EXPECT_EQ(byWord->frame, 3);
  }
}

TEST(SceneKeys, FactoriesMatchWholeWordsAndKnownIds) {
  // Matching is on the whole word, so SHOW does not take SHOWBG or the reverse, and the two blend
  // words with a shared prefix stay apart.
  EXPECT_EQ(game::CreateKeyFromKeyword("SHOWBG", 0)->GetTypeId(), game::kKeyShowBG);
  EXPECT_EQ(game::CreateKeyFromKeyword("SHOW", 0)->GetTypeId(), game::kKeyShow);
  EXPECT_EQ(game::CreateKeyFromKeyword("RO_SRC_BLEND", 0)->GetTypeId(), game::kKeyROSrcBlend);
  EXPECT_EQ(game::CreateKeyFromKeyword("RO_DEST_BLEND", 0)->GetTypeId(), game::kKeyRODestBlend);
  for (const char* word : {"show", "SHO", "SHOWX", "", "NULL"}) EXPECT_FALSE(game::CreateKeyFromKeyword(word, 0)) << word;
  EXPECT_EQ(game::CreateKeyFromTypeId(35, 0)->GetTypeId(), game::kKeySetParent);
  // Ids between known ones (5 and 36), past the last (270) and negative give no key; 35, tested
  // above, is the one id off the steps of ten.
  for (int id : {5, 36, 270, -1}) EXPECT_FALSE(game::CreateKeyFromTypeId(id, 0)) << id;
}

TEST(SceneKeys, FreshKeysAreZeroed) {
  for (const SpKey& sample : everyKind()) {
    auto key = game::CreateKeyFromTypeId(sample.typeId, 0);
    const std::string block = writeKey(*key, 1);
    // A key straight from the factory, before any Read, must write a block of only zero bytes.
    EXPECT_EQ(block, std::string(block.size(), '\0')) << sample.typeId;
  }
}

TEST(SceneKeys, CodedWordsReadAsTheirValues) {
  struct Case {
    int id;
    std::string lines;
    std::string block;  // the expected field block, from the writer
  };
  // Kind 140's block holds the flag before the mode: STOP and an unknown word both give mode 2,
  // and PAUSE gives 1. For kind 80, SHUFFLE gives 3 and PAUSE 2. For kind 150, a lowercase ask
  // gives type 1 and TALK 0. For kind 50, LOOP gives 1 and FORCECHANGE 16.
  const std::vector<Case> cases = {
      {140, "\tPlayMode STOP\n\tPlayFlag 1\n", SpKey{140, 0, {1, 2}}.Write(true)},
      {140, "\tPlayMode whatever\n\tPlayFlag 1\n", SpKey{140, 0, {1, 2}}.Write(true)},
      {140, "\tPlayMode PAUSE\n\tPlayFlag 1\n", SpKey{140, 0, {1, 1}}.Write(true)},
      {80, "\tPlayMode SHUFFLE\n\tTrack 2\n\tLoop 0\n", SpKey{80, 0, {3, 2, 0}}.Write(true)},
      {80, "\tPlayMode PAUSE\n\tTrack 2\n\tLoop 0\n", SpKey{80, 0, {2, 2, 0}}.Write(true)},
      {150, "\tId A1\n\tType ask\n\tStopCount 4\n", SpKey{150, 0, {"A1", 1, 4}}.Write(true)},
      {150, "\tId A1\n\tType TALK\n\tStopCount 4\n", SpKey{150, 0, {"A1", 0, 4}}.Write(true)},
      {50, "W 0\nP 2\nT LOOP\nS FORCECHANGE\nF 0\nT 0\nC -1\n", SpKey{50, 0, {0, 2, 1, 16, 0, 0, -1}}.Write(true)},
      // An unknown play type or style leaves the field as it was (zero).
      {50, "W 0\nP 2\nT BOUNCE\nS QUICK\nF 0\nT 0\nC -1\n", SpKey{50, 0, {0, 2, 0, 0, 0, 0, -1}}.Write(true)},
      // An unknown actor keyword gives no actor type.
      {120, "\tName cam\n\tActorType ROBOT\n\tJump 1\n", SpKey{120, 0, {"cam", -1, 1}}.Write(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto key = readKey(c.id, c.lines, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ(writeKey(*key, 1), c.block);
  }
  // The music and wave words written for every mode read back as that mode.
  for (int mode = 0; mode < 4; ++mode) {
    // The text the writer makes for each mode from 0 to 3 must read back as that mode; the cast
    // relies on id 80 making an SKeyMusic.
    auto key = readKey(80, SpKey{80, 0, {mode, 1, 1}}.Write(false), 0);
    EXPECT_EQ(static_cast<game::SKeyMusic&>(*key).mode, mode);
  }
}

TEST(SceneKeys, DamagedTextLeavesFieldsAndShiftsLines) {
  // A value that does not parse ends its line; later values keep their zero.
  auto rgb = readKey(190, "RGB 10 x 30\n", 0);
  // The x stops the line after the 10, so the 30 is never read and the second and third fields
  // stay zero.
  EXPECT_EQ(writeKey(*rgb, 1), (SpKey{190, 0, {10, 0, 0}}.Write(true)));
  // A missing line shifts the later ones: the OPValue line is read as the jump line.
  auto opaque = readKey(90, "OPValue 0.5\n", 0);
  // Both fields end at zero, so the 0.5 reaches neither of them.
  EXPECT_EQ(writeKey(*opaque, 1), (SpKey{90, 0, {0, 0.0f}}.Write(true)));
  // A word longer than its field keeps what fits.
  auto dialog = readKey(150, "Id ABCDEFGHIJKLMNOPQRSTUVWXYZ\nType TALK\nStopCount 1\n", 0);
  // Fifteen of the 26 letters are kept, which leaves the last byte of the 16-byte field for the
  // terminator.
  EXPECT_STREQ(static_cast<game::SKeyDialog&>(*dialog).dialogId, "ABCDEFGHIJKLMNO");
}

TEST(SceneKeys, ShortBinaryBlockIsRefused) {
  for (const SpKey& sample : everyKind()) {
    const std::string block = sample.Write(true);
    // Dropping just the last byte of any kind's block must make Read fail, so each kind needs its
    // whole block.
    EXPECT_FALSE(readKey(sample.typeId, block.substr(0, block.size() - 1), 1)) << sample.typeId;
  }
}

TEST(SceneKeys, UnterminatedBinaryTextIsCutToItsField) {
  // The first 16 bytes, the dialog id field, become Z with no NUL, and the rest of a valid dialog
  // block follows.
  const std::string block = std::string(16, 'Z') + SpKey{150, 0, {"", 0, 2}}.Write(true).substr(16);
  auto key = readKey(150, block, 1);
  ASSERT_TRUE(key);
  // The read keeps 15 of the 16 bytes and ends the string itself instead of running on into the
  // next field.
  EXPECT_EQ(std::strlen(static_cast<game::SKeyDialog&>(*key).dialogId), 15u);
}

}  // namespace

namespace {

TEST(SceneKeyTracks, AddKeyRefusesOtherKindsAndReplacesAKeyAtItsFrame) {
  std::unique_ptr<game::SKey> first = game::CreateKeyFromTypeId(game::kKeyOpaque, 4);
  auto manager = game::CreateKeyManager(first);
  ASSERT_TRUE(manager);
  EXPECT_FALSE(first);
  std::unique_ptr<game::SKey> other = game::CreateKeyFromTypeId(game::kKeyFOV, 2);
  // A key of another kind is refused with -1 and stays with the caller.
  EXPECT_EQ(manager->AddKey(other), -1);
  EXPECT_TRUE(other);  // still the caller's
  std::unique_ptr<game::SKey> later = game::CreateKeyFromTypeId(game::kKeyOpaque, 9);
  std::unique_ptr<game::SKey> same = game::CreateKeyFromTypeId(game::kKeyOpaque, 4);
  game::SKey* replacement = same.get();
  EXPECT_EQ(manager->AddKey(later), 0);
  EXPECT_EQ(manager->AddKey(same), 0);
  // The frame-9 key is added and the second frame-4 key replaces the first, so two keys remain and
  // FindKeyAt(4) returns the replacement.
  EXPECT_EQ(manager->KeyCount(), 2u);
  EXPECT_EQ(manager->FindKeyAt(4), replacement);
  EXPECT_EQ(manager->FindNextKey(4)->frame, 9);
  EXPECT_EQ(manager->FindNextKey(9), nullptr);
  EXPECT_EQ(manager->FirstKeyFrame(), 4);
  EXPECT_EQ(manager->LastKeyFrame(), 9);
}

}  // namespace
