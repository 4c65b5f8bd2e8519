/*
 * Tests how model loading builds materials. Text attributes must override their defaults, and
 * unused text materials must be destroyed. Binary frame counts must make animated textures named
 * from the first frame. The tests also cover the mip level that loose and packaged models start
 * from, and texture files that cannot be read or that state an impossible size. firstMaterial
 * turns the material word of a mesh's first primitive into a material via QxMaterialLookup.
 * writeBmp writes an 8-bit picture four rows high into the texture directory.
 */
#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "platform/display_result.h"
#include "image_test_pictures.h"
#include "model_fixture.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/qxo_writer.h"

namespace {

using model_test::bytesOf;
using model_test::recordsOf;

class ModelMaterials : public model_test::Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    QxDirSetTexture(".\\texture");
  }
  // The material of the mesh's first primitive.
  QxMaterial* firstMaterial(QxNodeHandle node) {
    const auto records = recordsOf(node);
    // Word 1 of a record is its material number; a negative number means no material, so nullptr
    // is returned instead of a lookup.
    if (records.empty() || records[0][1] < 0) return nullptr;
    return QxMaterialLookup(static_cast<QxHandle>(records[0][1]) | kQxKindMaterial);
  }
  void writeBmp(const std::string& name, int width) {
    write("texture/" + name + ".bmp", formats::bmpImage(assets_test::picture(width, 4, 8)));
  }
};

// Models made with one texture that cannot be read each read it again (a failed texture is not
// shared): the player is told once a run, and each model is made without it.
TEST_F(ModelMaterials, ATextureSeveralModelsCannotReadIsToldOnce) {
  std::vector<std::uint8_t> cut = formats::bmpImage(assets_test::picture(8, 4, 8));
  // Half the bytes of an 8×4 bitmap leave the pixel data short. Each of the three models reads the
  // file again, yet only one message box must appear, and every material ends with zero frames.
  cut.resize(cut.size() / 2);
  write("texture/cut.bmp", cut);
  for (const char* model : {"hull.qx3", "keel.qx3", "mast.qx3"}) {
    const QxNodeHandle node = loadText("Material 0 cut\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 3 0 0 1 2\n", model);
    ASSERT_NE(node, 0u) << model;
    ASSERT_NE(firstMaterial(node), nullptr) << model;
    EXPECT_EQ(firstMaterial(node)->frameCount, 0) << model;
  }
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load texture\\cut.bmp!");
}

TEST_F(ModelMaterials, TextAttributesOverTheirDefaults) {
  writeBmp("stone", 8);
  remember();
  // Material 4 is never used, so only two materials stay live. Material 2 sets only AMBIENT, which
  // shows the defaults for the rest: diffuse 1,1,1, specular and emissive 0, and power 20.
  const QxNodeHandle node = loadText(
      "Material 2 NULL AMBIENT 0.1 0.2 0.3 Glossy\n"
      "Material 3 stone SPECULAR 0.5 0.5 0.5 EMISSIVE 0 0 1 SHINENESS 7 TextureKeyRGB 1 2 3\n"
      "Material 4 NULL\n"  // never used: destroyed when the object ends
      "v 0 0 0\nf 3 2 0 0 0\nf 3 3 0 0 0\n");
  ASSERT_NE(node, 0u);
  EXPECT_EQ(g_materials.live, materialsBefore + 2);
  QxMaterial* plain = firstMaterial(node);
  ASSERT_NE(plain, nullptr);
  float ambient[3], diffuse[3], specular[3], emissive[3];
  // The buffer passed to QxMaterialGetInfo is 24 chars.
  char name[24];
  QxMaterialGetInfo(static_cast<QxHandle>(plain->slot) | kQxKindMaterial, ambient, diffuse, specular, emissive, name);
  EXPECT_EQ((std::vector<float>(ambient, ambient + 3)), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ((std::vector<float>(diffuse, diffuse + 3)), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ((std::vector<float>(specular, specular + 3)), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ((std::vector<float>(emissive, emissive + 3)), (std::vector<float>{0, 0, 0}));
  EXPECT_FLOAT_EQ(plain->power, 20.0f);
  EXPECT_STREQ(name, "NULL");
  EXPECT_EQ(plain->frameCount, 0);

  const auto records = recordsOf(node);
  QxMaterial* textured = QxMaterialLookup(static_cast<QxHandle>(records[1][1]) | kQxKindMaterial);
  ASSERT_NE(textured, nullptr);
  EXPECT_STREQ(textured->name, "stone");
  EXPECT_EQ(textured->frameCount, 1);
  EXPECT_FLOAT_EQ(textured->power, 7.0f);
  EXPECT_FLOAT_EQ(textured->emissive[2], 1.0f);
  ASSERT_NE(textured->first, nullptr);
  // TextureKeyRGB 1 2 3 turns the colour key on and stores the three channels.
  EXPECT_EQ(textured->first->colourKey, 1);
  EXPECT_EQ(textured->first->keyRed, 1);
  EXPECT_EQ(textured->first->keyBlue, 3);

  QxNodeDestroy(node);
  EXPECT_EQ(g_materials.live, materialsBefore);
}

TEST_F(ModelMaterials, AnimatedTexturesFromTheirFirstFramesName) {
  for (const char* frame : {"water00", "water01", "water02"}) writeBmp(frame, 4);
  writeBmp("stone", 8);
  formats::Lb3Model model;
  model.perFrame = 1;
  model.vertices.assign(8, 0.0f);
  model.materials.resize(3);
  model.materials[0].frames = 1;
  model.materials[0].name = "stone";
  // Three frames named "water00" yield the material name "water" and a chain of water00, water01
  // and water02 textures. Material 2 with zero frames stays untextured.
  model.materials[1].frames = 3;
  model.materials[1].name = "water00";
  model.materials[2].frames = 0;
  model.primitives = {{1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}};
  remember();
  const QxNodeHandle node = loadBinary(formats::lb3Model(model));
  ASSERT_NE(node, 0u);
  EXPECT_EQ(g_materials.live, materialsBefore + 3);  // the binary form keeps every material
  const auto records = recordsOf(node);
  auto material = [&](std::size_t n) { return QxMaterialLookup(static_cast<QxHandle>(records[n][1]) | kQxKindMaterial); };
  EXPECT_STREQ(material(0)->name, "stone");
  EXPECT_EQ(material(0)->frameCount, 1);
  EXPECT_STREQ(material(1)->name, "water");
  EXPECT_EQ(material(1)->frameCount, 3);
  EXPECT_STREQ(material(1)->first->name, "water00");
  EXPECT_STREQ(material(1)->first->next->next->name, "water02");
  EXPECT_EQ(material(2)->frameCount, 0);
}

TEST_F(ModelMaterials, MipMappedTexturesStartOneLevelLaterForLooseModels) {
  std::vector<formats::Picture> levels;
  // Four levels of 16, 8, 4 and 2 pixels square.
  for (int k = 0; k < 4; ++k) levels.push_back(assets_test::picture(16 >> k, 16 >> k, 8));
  write("texture/wood.lbm", formats::lbmImage(levels));
  const std::string text = "Material 0 wood MipMap 3\nv 0 0 0\nf 3 0 0 0 0\n";
  const QxNodeHandle loose = loadText(text, "crate.qx3");
  ASSERT_NE(firstMaterial(loose), nullptr);
  ASSERT_NE(firstMaterial(loose)->first, nullptr);
  // The loose model skips the first level: width 8 instead of 16, with MipMap 3 levels. The
  // packaged copy of the same text below starts at level 0 with width 16.
  EXPECT_EQ(firstMaterial(loose)->first->width, 8);
  EXPECT_EQ(firstMaterial(loose)->first->mipLevels, 3);
  QxNodeDestroy(loose);

  write("models.qxo", formats::qxoPackage({{"chest.qx3", bytesOf(text)}}));
  QxPackageOpenModel("models");
  const QxNodeHandle packed = QxModelLoad(0, "chest");
  ASSERT_NE(firstMaterial(packed), nullptr);
  ASSERT_NE(firstMaterial(packed)->first, nullptr);
  EXPECT_EQ(firstMaterial(packed)->first->width, 16);
}

// A model naming a mip-mapped texture whose file states a size its bytes do not hold: the
// model loads, its material without the texture, and no surface is made from the stated size.
TEST_F(ModelMaterials, AMipmappedTextureStatingAHugeSizeLeavesTheMaterialUntextured) {
  std::vector<formats::Picture> levels;
  for (int k = 0; k < 3; ++k) levels.push_back(assets_test::picture(8 >> k, 8 >> k, 8));
  // The file claims 16384×16384 but holds only 8×8 levels.
  write("texture/water.lbm", formats::lbmImage(levels, {16384, 16384}));
  // The count of offscreen-surface calls is taken before the load, so an equal count after it
  // shows no surface was created from the stated size.
  const int surfaces = platform::displayCallCount(platform::DisplayCall::CreateOffscreen);
  const QxNodeHandle node = loadText("Material 0 water MipMap 2\nv 0 0 0\nf 3 0 0 0 0\n");
  ASSERT_NE(node, 0u);
  QxMaterial* material = firstMaterial(node);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->frameCount, 0);
  EXPECT_EQ(QxTextureCount(), 0);
  EXPECT_EQ(platform::displayCallCount(platform::DisplayCall::CreateOffscreen), surfaces);
}

}  // namespace
