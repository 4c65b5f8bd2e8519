// Effect set files read into effect objects: every kind, the optional sections, references
// by kind prefix and whole name, shared waves, and damaged files refused whole.
#include <gtest/gtest.h>

#include <functional>

#include "effect_fixture.h"
#include "engine/audio/wave.h"
#include "game/effects/efficacy_set.h"
#include "tools/formats/fn_writer.h"

namespace {

using effect_test::EffectTest;
using effect_test::keyAt;
using game::EfficacySet;

// One object of every kind; the creature is the walker model, the sound "hit".
formats::EfcFile everyKind() {
  formats::EfcFile file;
  // The header word and frame count are read back unchanged through HeaderWord and FrameCount.
  file.headerWord = 77;
  file.frameCount = 4;
  file.sections = {effect_test::section(effect_test::kSectionPrefix + "ring", {keyAt<formats::EfcModelKey>(0)})};
  formats::EfcTrail trail;
  trail.header = effect_test::header("blade");
  trail.header.attachKind = 3;
  trail.header.partName = "body";
  trail.header.secondPartName = "hand";
  trail.trail.sections = 4;
  trail.keys = {keyAt<formats::EfcModelKey>(0)};
  file.trails = {trail};
  formats::EfcParticle particle;
  particle.header = effect_test::header(effect_test::kParticlePrefix + "dust");
  particle.block.textureName = "dust";
  // The slot count reaches the particle's emitter; the load test also expects that emitter's emit
  // count to be -1.
  particle.block.slotCount = 3;
  file.particles = {particle};
  file.lights = {{effect_test::header(effect_test::kLightPrefix + "glow"), {keyAt<formats::EfcLightKey>(0)}}};
  file.cameras = {{effect_test::header("cam1"), {keyAt<formats::EfcCameraKey>(0)}},
                  {effect_test::header("cam2"), {}}};
  formats::EfcCreature creature;
  creature.header = effect_test::header("ghost");
  creature.modelName = "walker.MCB";
  file.creatures = {creature};
  file.sounds = {{{{0, 2}}, "hit"}};
  return file;
}

class EfcLoad : public EffectTest {
 protected:
  // Any load in these tests may need the walker model and the hit wave, so both are written before
  // each test.
  void SetUp() override {
    EffectTest::SetUp();
    writeCreatureModel();
    writeWave("hit.wav");
  }
};

TEST_F(EfcLoad, BuildsEveryKindAndPutsTheTextureDirectoryBack) {
  // Load changes the texture directory while reading and must restore whatever the caller had set.
  QxDirSetTexture("textures\\own\\");
  const std::string textures = QxDirGetTexture();
  writeSet("spark", everyKind());
  const QxNodeHandle camera = effect_test::makeBoxNode();
  {
    EfficacySet set;
    // A complete file answers 1; the camera node passed in becomes the engine node of one camera
    // object only.
    ASSERT_EQ(set.Load("spark", 0, camera, nullptr, 1), 1);
    EXPECT_EQ(QxDirGetTexture(), textures);
    EXPECT_EQ(set.FrameCount(), 4);
    EXPECT_EQ(set.HeaderWord(), 77);
    EXPECT_EQ(set.IsRunning(), 1);
    ASSERT_EQ(set.Sections().size(), 1u);
    EXPECT_EQ(set.Sections()[0].object->Segments().size(), 2u);
    EXPECT_EQ(std::string(set.Sections()[0].object->Name()), effect_test::kSectionPrefix + "ring");
    EXPECT_EQ(set.Trails().size(), 1u);
    ASSERT_EQ(set.Particles().size(), 1u);
    EXPECT_EQ(set.Particles()[0].object->Emitter()->slotCount, 3);
    EXPECT_EQ(set.Particles()[0].object->Emitter()->emitCount, -1);
    EXPECT_EQ(set.Lights().size(), 1u);
    ASSERT_EQ(set.Cameras().size(), 2u);
    const int driving = (set.Cameras()[0].object->GetEngineNode() == camera) +
                        (set.Cameras()[1].object->GetEngineNode() == camera);
    EXPECT_EQ(driving, 1) << "exactly one camera drives the caller's camera node";
    ASSERT_EQ(set.Creatures().size(), 1u);
    EXPECT_NE(set.Creatures()[0].object->Creature(), nullptr);
    ASSERT_EQ(set.Sounds().size(), 1u);
    EXPECT_NE(set.Sounds()[0].wave, 0u);
    // Clear empties the set and returns the frame count to 0.
    set.Clear();
    EXPECT_EQ(set.FrameCount(), 0);
  }
  // The set leaves the caller's node alive; the test destroys it itself before checking that
  // nothing else is left.
  EXPECT_NE(creature_test::nodeOf(camera), nullptr) << "the caller's camera node survives the set";
  QxNodeDestroy(camera);
  expectNothingLeft();
}

TEST_F(EfcLoad, AFileThatEndsAfterTheCamerasIsComplete) {
  formats::EfcFile file = everyKind();
  // With creatures left out the file ends right after the cameras, and up to three stray bytes
  // after that are still accepted as a complete file with no creatures or sounds.
  file.writeCreatures = false;
  std::vector<std::uint8_t> bytes = formats::efcFile(file);
  for (int extra = 0; extra < 4; ++extra) {
    writeSetBytes("short", bytes);
    EfficacySet set;
    ASSERT_EQ(set.Load("short", 0, 0, nullptr, 0), 1) << extra << " bytes after the cameras";
    EXPECT_EQ(set.Cameras().size(), 2u);
    EXPECT_TRUE(set.Creatures().empty());
    EXPECT_TRUE(set.Sounds().empty());
    bytes.push_back(0xFF);
  }
}

TEST_F(EfcLoad, AMissingFileLeavesTheSetEmptyButRunning) {
  EfficacySet set;
  // A missing file answers 0 yet leaves the set running with no frames, and Update answers 0.
  EXPECT_EQ(set.Load("nothing", 0, 0, nullptr, 0), 0);
  EXPECT_EQ(set.FrameCount(), 0);
  EXPECT_EQ(set.IsRunning(), 1);
  EXPECT_EQ(set.Update(), 0);
}

TEST_F(EfcLoad, TheNameIsCutToElevenCharacters) {
  writeSet("abcdefghijk", everyKind());
  EfficacySet set;
  // The 16-character name is cut to its first eleven, so the file written as abcdefghijk is the
  // one found.
  EXPECT_EQ(set.Load("abcdefghijklmnop", 0, 0, nullptr, 0), 1);
  EXPECT_EQ(set.Name(), "abcdefghijk");
}

TEST_F(EfcLoad, AFileCutShortAnywhereIsRefusedAndLeavesNothing) {
  formats::EfcFile file = everyKind();
  const std::vector<std::uint8_t> whole = formats::efcFile(file);
  file.writeSounds = false;
  const std::size_t creaturesEnd = formats::efcFile(file).size();
  file.writeCreatures = false;
  const std::size_t camerasEnd = formats::efcFile(file).size();
  // The lengths accepted: the whole file, or an end at the cameras or at the creatures with fewer
  // than four bytes after it; any other cut must be refused.
  const auto complete = [&](std::size_t size) {
    return size == whole.size() || (size >= camerasEnd && size < camerasEnd + 4) ||
           (size >= creaturesEnd && size < creaturesEnd + 4);
  };
  // The reader at every length; the whole load, which builds and must release, at a spread
  // of lengths through every section.
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    game::EfcFile read;
    // ReadEfcFile alone on the first size bytes, cheap enough to run at every length.
    ASSERT_EQ(game::ReadEfcFile(std::span(whole.data(), size), read), complete(size)) << "cut at " << size;
  }
  // Full loads every 37 bytes; after each, live nodes and materials must be back at their earlier
  // counts, so a refused load releases whatever it had built.
  for (std::size_t size = 0; size <= whole.size(); size += 37) {
    writeSetBytes("cut", std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
    {
      EfficacySet set;
      ASSERT_EQ(set.Load("cut", 0, 0, nullptr, 0), complete(size) ? 1 : 0) << "cut at " << size;
      if (!complete(size)) {
        EXPECT_EQ(set.FrameCount(), 0);
      }
    }
    ASSERT_EQ(g_nodes.live, nodesBefore) << "cut at " << size;
    ASSERT_EQ(g_materials.live, materialsBefore) << "cut at " << size;
  }
}

TEST_F(EfcLoad, DamagedCountsAndNamesAreRefused) {
  // Each damage alone must make Load answer 0 with frame count 0 and leave no node or material
  // alive: names too long for their fields to end, strip sections or particle slots of 5121, and
  // negative counts.
  const std::vector<std::pair<const char*, std::function<void(formats::EfcFile&)>>> damages = {
      {"unterminated object name", [](formats::EfcFile& f) { f.lights[0].header.name = std::string(20, 'L'); }},
      {"unterminated wave name", [](formats::EfcFile& f) { f.sounds[0].waveName = std::string(40, 'w'); }},
      {"too many strip sections", [](formats::EfcFile& f) { f.sections[0].block.sections = 5121; }},
      {"negative strip sections", [](formats::EfcFile& f) { f.trails[0].trail.sections = -1; }},
      {"negative particle slots", [](formats::EfcFile& f) { f.particles[0].block.slotCount = -2; }},
      {"too many particle slots", [](formats::EfcFile& f) { f.particles[0].block.slotCount = 5121; }},
      {"negative frame count", [](formats::EfcFile& f) { f.frameCount = -3; }},
  };
  for (const auto& [why, damage] : damages) {
    formats::EfcFile file = everyKind();
    damage(file);
    writeSet("bad", file);
    {
      EfficacySet set;
      EXPECT_EQ(set.Load("bad", 0, 0, nullptr, 0), 0) << why;
      EXPECT_EQ(set.FrameCount(), 0) << why;
    }
    expectNothingLeft(why);
  }
  // Counts: the section count (offset 58) negative or far beyond the bytes, a key count too.
  std::vector<std::uint8_t> bytes = formats::efcFile(everyKind());
  for (const std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
    std::vector<std::uint8_t> bad = bytes;
    // Writes the count little-endian over the four bytes at 58: all ones reads as -1, and
    // 0x7FFFFFFF is far more sections than the file holds.
    for (int i = 0; i < 4; ++i) bad[58 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    writeSetBytes("count", bad);
    EfficacySet set;
    EXPECT_EQ(set.Load("count", 0, 0, nullptr, 0), 0) << count;
  }
  const std::size_t keyCountAt = 62 + 48 + 36;  // the first section's key count
  // Two bytes of 0x40 make the first section's key count far larger than the remaining bytes can
  // hold.
  bytes[keyCountAt] = 0x40;
  bytes[keyCountAt + 1] = 0x40;
  writeSetBytes("keys", bytes);
  EfficacySet set;
  EXPECT_EQ(set.Load("keys", 0, 0, nullptr, 0), 0);
  expectNothingLeft("oversized counts");
}

TEST_F(EfcLoad, ReferencesResolveOnlyOnExactWholeNamesOfTheirKind) {
  formats::EfcFile file;
  file.sections = {effect_test::section(effect_test::kSectionPrefix + "ring"),
                   effect_test::section(effect_test::kSectionPrefix + "ringA")};
  formats::EfcTrail trail;
  trail.header = effect_test::header(effect_test::kTrailPrefix + "x");
  file.trails = {trail};
  formats::EfcParticle particle;
  particle.header = effect_test::header(effect_test::kParticlePrefix + "dust");
  file.particles = {particle};
  writeSet("refs", file);
  const auto owner = makeOwner();
  EfficacySet set;
  // LoadForOwner ties the set to owner, whose creature the set exposes as OwnCreature, the object
  // unresolved names fall back to.
  ASSERT_EQ(set.LoadForOwner("refs", 0, 0, owner.get(), 0), 1);
  game::ModelVirtualClass* self = &set.OwnCreature();
  // A name resolves only on an exact whole name of its kind's prefix: ringA does not match ring,
  // and rin matches neither.
  EXPECT_EQ(set.FindObject(effect_test::kSectionPrefix + "ring"), set.Sections()[0].object.get());
  EXPECT_EQ(set.FindObject(effect_test::kSectionPrefix + "ringA"), set.Sections()[1].object.get());
  EXPECT_EQ(set.FindObject(effect_test::kSectionPrefix + "rin"), self) << "a proper beginning does not match";
  EXPECT_EQ(set.FindObject(effect_test::kParticlePrefix + "dust"), set.Particles()[0].object.get());
  EXPECT_EQ(set.FindObject(effect_test::kLightPrefix + "dust"), self) << "another kind's prefix";
  EXPECT_EQ(set.FindObject(effect_test::kTrailPrefix + "x"), self) << "the trail prefix stands for the owner";
  EXPECT_EQ(set.FindObject(""), self);
  EXPECT_EQ(set.FindObject("plain"), self);
  EfficacySet ownerless;
  ASSERT_EQ(ownerless.Load("refs", 0, 0, nullptr, 0), 1);
  // Without an owner there is nothing to fall back to, so an unresolved name gives null.
  EXPECT_EQ(ownerless.FindObject(""), nullptr);
}

TEST_F(EfcLoad, WavesOfOneNameInAnyCaseShareTheirSoundData) {
  formats::EfcFile file;
  // The first two differ only in case; the last two leave the wave folder by a parent step or an
  // absolute path.
  file.sounds = {{{}, "hit"}, {{}, "HIT"}, {{}, "..\\hit"}, {{}, "/tmp/hit"}};
  writeSet("sounds", file);
  EfficacySet set;
  ASSERT_EQ(set.Load("sounds", 0, 0, nullptr, 0), 1);
  const QxHandle first = set.Sounds()[0].wave, second = set.Sounds()[1].wave;
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  // The second gets its own handle, whose wave is a clone of the first and carries its name.
  EXPECT_NE(first, second);
  EXPECT_EQ(QxWaveLookup(second)->name, "hit") << "the second is a clone of the first";
  EXPECT_EQ(set.Sounds()[2].wave, 0u) << "a name climbing out of the wave folder is refused";
  EXPECT_EQ(set.Sounds()[3].wave, 0u) << "an absolute name is refused";
  set.Clear();
  // Clear releases the set's waves, so the first handle no longer looks up.
  EXPECT_EQ(QxWaveLookup(first), nullptr);
}

TEST_F(EfcLoad, SectionModelsAreLaidOutTurnedOrStraight) {
  formats::EfcSection ring = effect_test::section("ring");
  ring.block.shape = 1;
  ring.block.sections = 5;
  ring.block.turnAxis = 1;
  // Shape 1 turns each next section by turnAngle, a quarter turn here, about axis 1.
  ring.block.turnAngle = 1.5707964f;
  ring.block.first[0] = 1.0f;
  ring.block.second[0] = 2.0f;
  formats::EfcSection band = effect_test::section("band");
  band.block.shape = 2;
  band.block.sections = 3;
  band.block.first[0] = 1.0f;
  band.block.stepDirection[1] = 1.0f;
  band.block.stepLength = 2.0f;
  formats::EfcFile file;
  file.sections = {ring, band};
  writeSet("shapes", file);
  EfficacySet set;
  ASSERT_EQ(set.Load("shapes", 0, 0, nullptr, 0), 1);
  float first[6], turned[6], last[6];
  set.Sections()[0].object->GetSection(0, first);
  set.Sections()[0].object->GetSection(1, turned);
  set.Sections()[0].object->GetSection(4, last);
  // The quarter turn about Y carries the first point's x of 1 and the second point's x of 2 onto
  // z, indexes 2 and 5.
  EXPECT_NEAR(turned[0], 0.0f, 1e-5f);
  EXPECT_NEAR(turned[2], 1.0f, 1e-5f) << "a quarter turn about Y";
  EXPECT_NEAR(turned[5], 2.0f, 1e-5f);
  // Five sections a quarter turn apart: section 4 lies a full turn on and must equal section 0
  // exactly.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(last[i], first[i]) << "the ring closes on its first section";
  float step[6];
  set.Sections()[1].object->GetSection(2, step);
  // Shape 2 steps each section along stepDirection by stepLength: section 2 lies 2 × 2 = 4 along
  // Y, with x kept at 1.
  EXPECT_FLOAT_EQ(step[0], 1.0f);
  EXPECT_FLOAT_EQ(step[1], 4.0f);
}

TEST_F(EfcLoad, CreatureModelNamesStayInsideTheCreatureFolder) {
  game::A_MCObject object;
  // A parent step, a subfolder or a model not present is refused; only a plain name in the
  // creature folder loads.
  EXPECT_EQ(object.LoadModel("..\\walker.MCB"), 0);
  EXPECT_EQ(object.LoadModel("sub\\walker.MCB"), 0);
  EXPECT_EQ(object.LoadModel("nowhere.MCB"), 0);
  EXPECT_EQ(object.LoadModel("walker.MCB"), 1);
  ASSERT_NE(object.Creature(), nullptr);
  EXPECT_TRUE(object.Creature()->IsEffectCreature()) << "effect creatures leave no afterimages";
}

TEST_F(EfcLoad, ACreatureObjectPlaysItsMoveOnceAndHoldsTheLastPose) {
  formats::FnStep step;
  step.action = 1;
  step.length = 3;
  formats::FnMove move;
  move.id = 1;
  move.steps = {step};
  formats::FnFile moves;
  moves.tables = {{move}};
  moves.trees = {formats::FnTree{100, -1, {}}};
  // One move of one three-frame step, written as the walker's move file so the loaded model can
  // play it.
  write("data/creature/walker.fn", formats::fnFile(moves));
  game::A_MCObject object;
  ASSERT_EQ(object.LoadModel("walker"), 1);
  object.PlayAction(0, -1, -1, 0);
  EXPECT_TRUE(object.Creature()->IsMoveRunning());
  int steps = 0;
  // Bounded to ten frames, so a move that never finishes fails the assertion below instead of
  // looping.
  while (!object.IsFinished() && steps < 10) {
    object.AdvanceFrame(0);
    ++steps;
  }
  ASSERT_EQ(object.IsFinished(), 1);
  const int held = object.Creature()->GetFrame();
  // Further frames after the end must not change the frame shown.
  object.AdvanceFrame(0);
  object.AdvanceFrame(0);
  EXPECT_EQ(object.Creature()->GetFrame(), held) << "a finished move holds its pose";
}

}  // namespace
