/*
 * Tests the mixed creature on the real engine: walking its base node over a terrain by root motion
 * and by explicit moves, fading out, in and pulsing, shared and deep copies, finding and attaching
 * parts, name buffers, frame boxes and face textures looked up by file name. Every creature comes
 * from the MixCreatures fixture, which writes the walker model to a file before loading it. Tests
 * that make copies or textures end with expectNothingLeft to check that destroying the creatures
 * released all they held.
 */
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "mix_fixture.h"
#include "tools/formats/image_writer.h"

namespace {

using creature_test::materialsOf;
using creature_test::nodeOf;
using game::CGCBMixCreature;
using mix_test::MixCreatures;

// ---- Root movement and walking ----

class MixMotion : public MixCreatures {
 protected:
  // A flat ground of -500..500 in x and y at height 0, made a terrain, with the creature
  // standing on it at the origin.
  void standOnGround(CGCBMixCreature& creature) {
    // Four corners, 8 floats each, of which the first three are x, y and height 0; the two faces
    // built from them cover the square the walks stay on.
    const float vertices[4 * 8] = {-500, -500, 0, 0, 0, 1, 0, 0, 500, -500, 0, 0, 0, 1, 0, 0,
                                   500,  500,  0, 0, 0, 1, 0, 0, -500, 500, 0, 0, 0, 1, 0, 0};
    const std::int32_t faces[12] = {1, -1, 0, 0, 1, 2, 1, -1, 0, 0, 2, 3};
    QxNodeBegin(QX_NODE_MESH);
    QxMeshAppendGeometry(0, vertices, 4, faces, 12, 2, 1);
    ground = QxNodeCreate(0);
    // The creature is later snapped to and walked on this terrain; TearDown destroys it only when
    // this method ran.
    terrain = QxTerrainCreate(ground, 20.0f, 30.0f);
    ASSERT_NE(terrain, 0u);
    // The base node is put back at the origin before snapping, so every walk starts from x = y = 0
    // on height 0.
    QxNodeTranslate(creature.BaseNode(), 0, 0, 0, 0);
    ASSERT_EQ(QxNodeSnapToTerrain(creature.BaseNode(), terrain, 0.0f, 0), kQxMoveDone);
  }
  // The terrain is destroyed before the base TearDown runs its own clean-up.
  void TearDown() override {
    if (terrain) QxTerrainDestroy(terrain, 1);
    MixCreatures::TearDown();
  }
  // Only the position of the base node's world frame is read; facing and the last output are not
  // asked for.
  static std::vector<float> positionOf(const CGCBMixCreature& creature) {
    float position[3];
    QxNodeGetWorldFrame(creature.BaseNode(), position, nullptr, nullptr);
    return {position[0], position[1], position[2]};
  }
  QxNodeHandle ground = 0;
  QxTerrainHandle terrain = 0;
};

TEST_F(MixMotion, RootMovementWalksTheBaseNodeOnTheTerrain) {
  const auto creature = make();
  standOnGround(*creature);
  // Action 0 with root movement switched on; each later Update(1) moves the root by the action's
  // step.
  ASSERT_EQ(creature->PlayActionEx(0, 1, 1), 1);
  for (int tick = 1; tick <= 3; ++tick) {
    creature->Update(1);
    EXPECT_EQ(creature->LastWalkResult(), kQxMoveDone);
    // The root moves 2 along -y per frame: the walk goes forward by 2, and forward is -y.
    EXPECT_NEAR(positionOf(*creature)[1], -2.0f * static_cast<float>(tick), 1e-4f) << tick;
  }
  // Moving the root marks the shadow as needing an update.
  EXPECT_TRUE(creature->ShadowDirty());
  // Two ticks backward step back twice.
  creature->Update(-2);
  EXPECT_NEAR(positionOf(*creature)[1], -2.0f, 1e-4f);
  // With this listener set, the next update walks nothing: the walk result is 0 and the root stays
  // at -2.
  creature->SetActionListener(0, 1);
  creature->Update(1);
  EXPECT_EQ(creature->LastWalkResult(), 0);
  EXPECT_NEAR(positionOf(*creature)[1], -2.0f, 1e-4f);
}

TEST_F(MixMotion, MoveByReportsTheWalksThatFailed) {
  const auto creature = make();
  standOnGround(*creature);
  // 0 means neither walk failed; forward 4 lands at y = -4 and the height rises to 1.
  EXPECT_EQ(creature->MoveBy(3.0f, 4.0f, 1.0f, 1), 0);
  std::vector<float> position = positionOf(*creature);
  EXPECT_NEAR(position[1], -4.0f, 1e-4f);  // forward is -y
  EXPECT_NEAR(position[2], 1.0f, 1e-4f);
  // Far past the ground's edge both walks are undone.
  EXPECT_EQ(creature->MoveBy(2000.0f, 2000.0f, 0.0f, 1), 3);
  EXPECT_EQ(positionOf(*creature)[1], position[1]);
  // With the last argument 0 the height still rises by 3, from 1 to 4, and no walk is reported
  // failed.
  EXPECT_EQ(creature->MoveBy(1.0f, 2.0f, 3.0f, 0), 0);
  position = positionOf(*creature);
  EXPECT_NEAR(position[2], 4.0f, 1e-4f);
  EXPECT_EQ(creature->TurnBy(90.0f, 1), kQxMoveDone);
  EXPECT_EQ(creature->WalkForward(0, 5.0f, 1), kQxMoveDone);
  EXPECT_EQ(creature->TurnBy(-90.0f, 1), kQxMoveDone);
}

// ---- Fades ----

TEST_F(MixCreatures, FadeOutEndsHiddenAndWithTheFlagDead) {
  // Runs once keeping the creature after the fade and once marking it for deletion.
  for (int deleteWhenFaded : {0, 1}) {
    const auto creature = make();
    creature->SetDeleteWhenFaded(deleteWhenFaded);
    // Mode 2 at 0.1 per tick: after 5 ticks alpha and the rigid node's opacity are both 0.5; 6
    // more ticks pass the end, so the fade stops with mode 0, alpha back at 1 and the creature
    // hidden.
    creature->SetFadeMode(2, 0.1f);
    for (int tick = 0; tick < 5; ++tick) creature->UpdateAlways(1);
    EXPECT_NEAR(creature->Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(nodeOf(creature->RigidNodes()[0])->options.opacity, 0.5f, 1e-5f);
    EXPECT_TRUE(creature->IsVisible());
    creature->UpdateAlways(6);
    EXPECT_EQ(creature->Alpha(), 1.0f);
    EXPECT_EQ(creature->FadeMode(), 0);
    EXPECT_FALSE(creature->IsVisible());
    EXPECT_FALSE(nodeOf(creature->MorphNodes()[0])->visible);
    // Only a creature set to be deleted when faded is marked dead.
    EXPECT_EQ(creature->IsDead(), deleteWhenFaded != 0);
  }
}

TEST_F(MixCreatures, FadeInAndPulse) {
  const auto creature = make();
  // Mode 1 at 0.25 per tick: 2 ticks give opacity 0.5 and 3 more finish the fade.
  creature->SetFadeMode(1, 0.25f);
  creature->UpdateAlways(2);
  EXPECT_FLOAT_EQ(nodeOf(creature->MorphNodes()[0])->options.opacity, 0.5f);
  creature->UpdateAlways(3);
  EXPECT_EQ(creature->FadeMode(), 0);
  EXPECT_EQ(creature->Alpha(), 1.0f);
  // Mode 3 turns the specular option on at once, and one tick later the face material glows (1,
  // 0.25, 0.25).
  creature->SetFadeMode(3, 0.25f);
  EXPECT_EQ(nodeOf(creature->MorphNodes()[0])->options.specular, 1);
  creature->UpdateAlways(1);
  float emissive[3];
  QxMaterialGetInfo(materialsOf(creature->MorphNodes()[0])[0], nullptr, nullptr, nullptr, emissive);
  EXPECT_EQ(std::vector<float>(emissive, emissive + 3), (std::vector<float>{1.0f, 0.25f, 0.25f}));
  // Mode 0 switches the specular option off again and clears the glow to black.
  creature->SetFadeMode(0, 0.0f);
  EXPECT_EQ(nodeOf(creature->MorphNodes()[0])->options.specular, 0);
  QxMaterialGetInfo(materialsOf(creature->MorphNodes()[0])[0], nullptr, nullptr, nullptr, emissive);
  EXPECT_EQ(std::vector<float>(emissive, emissive + 3), std::vector<float>(3, 0.0f));
}

// ---- Copies ----

TEST_F(MixCreatures, SharedCopyDestroyedBeforeAndAfterItsOriginal) {
  // Runs once destroying the copy first and once the original first, so either may outlive the
  // other.
  for (bool copyFirst : {true, false}) {
    {
      auto original = make();
      original->SetFrame(4);
      std::unique_ptr<CGCBMixCreature> copy(original->CloneShared());
      EXPECT_EQ(copy->Model(), original->Model());
      // The copy shares the model, so the original sees one other holder.
      EXPECT_EQ(original->SharedOwners().OtherHolders(), 1);
      EXPECT_NE(copy->BaseNode(), original->BaseNode());
      EXPECT_NE(copy->MorphNodes()[0], original->MorphNodes()[0]);
      EXPECT_EQ(QxNodeGetParent(copy->RigidNodes()[0]), copy->BaseNode());
      EXPECT_EQ(copy->CurrentRange().last, 9);
      copy->SetFrame(8);
      // Face height is half the frame: frame 8 gives 4 on the copy while the original, at frame 4,
      // keeps 2.
      EXPECT_EQ(faceHeight(*copy), 4.0f);
      EXPECT_EQ(faceHeight(*original), 2.0f);  // each copy poses its own nodes
      // References to the two pointers, so resetting first destroys whichever creature this round
      // picks.
      std::unique_ptr<CGCBMixCreature>& first = copyFirst ? copy : original;
      std::unique_ptr<CGCBMixCreature>& second = copyFirst ? original : copy;
      first.reset();
      // Once one is gone the survivor holds the model alone and can still pose: frame 6 gives face
      // 3 and body x 6.
      EXPECT_EQ(second->SharedOwners().OtherHolders(), 0);
      ASSERT_EQ(second->SetFrame(6), 1);
      EXPECT_EQ(faceHeight(*second), 3.0f);
      EXPECT_EQ(bodyX(*second), 6.0f);
    }
    expectNothingLeft(copyFirst ? "copy first" : "original first");
  }
}

TEST_F(MixCreatures, DeepCopyOwnsItsModel) {
  {
    auto original = make();
    game::CSociety society;
    ASSERT_EQ(original->AttachToSociety(&society), 1);
    original->SetFrame(4);
    std::unique_ptr<CGCBMixCreature> copy(original->CloneDeep());
    // A deep copy loads its own model, so the original still has no other holders.
    EXPECT_NE(copy->Model(), original->Model());
    EXPECT_EQ(copy->Society(), &society);
    EXPECT_EQ(original->SharedOwners().OtherHolders(), 0);
    EXPECT_EQ(copy->StartAction(2, 1, CGCBMixCreature::kStartNow), 1);
    // Starting action 2 on the copy moves only its body; the original keeps x = 4 from frame 4.
    EXPECT_EQ(bodyX(*copy), 21.0f);
    EXPECT_EQ(bodyX(*original), 4.0f);
    // The copy must keep working after the original and its model are gone.
    original.reset();
    EXPECT_EQ(copy->SetFrame(5), 1);
  }
  expectNothingLeft();
}

TEST_F(MixCreatures, CopiesThroughTheInterface) {
  auto original = make();
  CGCBMixCreature target;
  // The same target takes a shared copy and then a deep one; after the deep copy the original
  // again has no other holders, so the target gave up its shared hold.
  EXPECT_EQ(original->CloneSharedInto(&target), &target);
  EXPECT_EQ(target.Model(), original->Model());
  EXPECT_EQ(original->CloneDeepInto(&target), &target);
  EXPECT_NE(target.Model(), original->Model());
  EXPECT_EQ(original->SharedOwners().OtherHolders(), 0);
}

// ---- Parts, names and boxes ----

TEST_F(MixCreatures, FindPartAndAttachCreature) {
  auto creature = make();
  // No name gives the base node; a name with no part gives 0.
  EXPECT_EQ(creature->FindPart(nullptr), creature->BaseNode());
  EXPECT_EQ(creature->FindPart("BODY"), creature->RigidNodes()[0]);
  EXPECT_EQ(creature->FindPart("MFace"), creature->MorphNodes()[0]);
  EXPECT_EQ(creature->FindPart("tail"), 0u);

  // The sword's first rigid part is named "hand", which this creature also has, and its second
  // "blade", which it lacks.
  formats::McbModel sword = mcb_sample::walker();
  sword.rigid[0].name = "hand";
  sword.rigid[1].name = "blade";
  auto weapon = make(sword, {}, "sword.MCB");
  EXPECT_EQ(creature->AttachCreature(nullptr), 0);
  EXPECT_EQ(creature->AttachCreature(weapon.get()), 1);
  // A matching name hangs the weapon's part under our part of that name; an unmatched one goes
  // under our base node.
  EXPECT_EQ(QxNodeGetParent(weapon->RigidNodes()[0]), creature->RigidNodes()[1]);  // its "hand" under ours
  EXPECT_EQ(QxNodeGetParent(weapon->RigidNodes()[1]), creature->BaseNode());        // no "blade" here
  EXPECT_EQ(QxNodeGetParent(weapon->MorphNodes()[0]), creature->MorphNodes()[0]);
}

TEST_F(MixCreatures, NamesStayWithinTheirBuffers) {
  CGCBMixCreature creature;
  const std::string longName(300, 'n');
  // A 300-character name is kept as its first 255.
  EXPECT_EQ(creature.SetName(longName.c_str()), 1);
  EXPECT_EQ(creature.Name().size(), 255u);
  char buffer[8];
  // Filling with 'x' shows whether GetName writes past the size it is given.
  std::memset(buffer, 'x', sizeof buffer);
  // Size 4 takes 3 characters and the terminator, leaving buffer[4] untouched.
  EXPECT_EQ(creature.GetName(buffer, 4), 1);
  EXPECT_STREQ(buffer, "nnn");
  EXPECT_EQ(buffer[4], 'x');
  EXPECT_EQ(creature.GetConstantFloat(), 1.0f);
}

TEST_F(MixCreatures, FrameBoxHoldsThePartsOfTheFrame) {
  auto creature = make();
  creature->SetFrame(8);  // face at height 4, body moved to x = 8
  float box[6];
  // The box is minimum x, y, z, then maximum x, y, z, over the parts as posed at this frame.
  ASSERT_EQ(creature->GetFrameBox(box), 1);
  EXPECT_FLOAT_EQ(box[2], 0.0f);  // the body lies at height 0
  EXPECT_FLOAT_EQ(box[5], 4.0f);  // the face at 4
  EXPECT_FLOAT_EQ(box[3], 9.0f);  // the body reaches x = 8 + 1
  std::vector<QxNodeHandle> nodes;
  // With 1 only the morph node and the first rigid node are collected; with 0 three nodes replace
  // them, not add to them.
  creature->CollectPartNodes(nodes, 1);
  EXPECT_EQ(nodes, (std::vector<QxNodeHandle>{creature->MorphNodes()[0], creature->RigidNodes()[0]}));
  creature->CollectPartNodes(nodes, 0);
  EXPECT_EQ(nodes.size(), 3u);
}

// ---- Face textures ----

TEST_F(MixCreatures, FaceTexturesAreFoundWhateverTheCaseOfTheirFiles) {
  formats::Picture picture;
  picture.width = picture.height = 8;
  picture.bitsPerPixel = 24;
  // One grey 8x8 picture is written under names that differ only in case and extension.
  picture.pixels.assign(8 * 8 * 3, 0x80);
  for (const char* file : {"texture/WALKERm00.bmp", "texture/walkerM01.BMP", "texture/walkerm04.bmp"})
    write(file, formats::bmpImage(picture));
  // Face 02 is written in the other image format and is still found.
  write("texture/Walkerm02.lbt", formats::lbtImage(picture));
  // Face textures are looked up in this directory while the creature loads.
  QxDirSetTexture(".\\texture");
  {
    auto creature = make();
    ASSERT_EQ(creature->FaceMaterials().size(), 3u);  // 03 is missing, so 04 is not reached
    char name[24];
    QxMaterialGetInfo(creature->FaceMaterials()[1], nullptr, nullptr, nullptr, nullptr, name);
    EXPECT_STREQ(name, "walkerm01");
    const QxHandle own = materialsOf(creature->MorphNodes()[0])[0];
    // Index 2 shows the third face material; 3 is past the three loaded and "tail" names no part,
    // so both return 0.
    EXPECT_EQ(creature->SetPartTexture("mface", 2), 1);
    EXPECT_EQ(materialsOf(creature->MorphNodes()[0])[0], creature->FaceMaterials()[2]);
    EXPECT_EQ(creature->SetPartTexture("mface", 3), 0);
    EXPECT_EQ(creature->SetPartTexture("tail", 1), 0);
    // Index 0 puts back the material the face had before, not face material 0.
    EXPECT_EQ(creature->SetPartTexture("mface", 0), 1);
    EXPECT_EQ(materialsOf(creature->MorphNodes()[0])[0], own);
    // The creature is destroyed while a face material is shown; expectNothingLeft then checks that
    // nothing stays behind.
    EXPECT_EQ(creature->SetPartTexture("mface", 1), 1);  // destroyed while shown
  }
  // Resets the texture directory so later tests do not search here.
  QxDirSetTexture(".");
  expectNothingLeft();
}

}  // namespace
