// Materials: colours, texture frames, cloning and destruction, and the materials of meshes.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/assets/texture_fixture.h"
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"

namespace {

constexpr float kGrey[3] = {0.5f, 0.5f, 0.5f};
constexpr float kRed[3] = {1.0f, 0.0f, 0.0f};

class Materials : public texture_test::TextureSession {
 protected:
  // Passing 0 makes materials for the software path. There they get a colour ramp and no device
  // material, as SoftwareMaterials shows.
  explicit Materials(int hardware = 1) : TextureSession(hardware) {}

  QxHandle create(const char* name, int frames) {
    // The second colour is the diffuse one, so every material made here is grey with a red diffuse
    // and a power of 10.
    return QxMaterialCreate(kGrey, kRed, kGrey, kGrey, 10.0f, name, frames, 0, 0, 0, 0);
  }
  // Frames fire00 .. fire<count - 1> as loose textures.
  void writeFrames(const std::string& base, int count) {
    // Frames below 10 get a leading zero, so count 3 writes base00, base01 and base02 as 4 x 4
    // textures.
    for (int i = 0; i < count; ++i) writeLbt(base + (i < 10 ? "0" : "") + std::to_string(i), 4, 4);
  }
  // Dereferences the lookup, so only handles that name a live material may be passed.
  static QxMaterial& record(QxHandle handle) { return *QxMaterialLookup(handle); }
};

TEST_F(Materials, NullNameGivesAMaterialWithoutTexture) {
  const QxHandle material = create("NULL", 3);
  ASSERT_NE(material, 0u);
  EXPECT_EQ(material & 0xFF000000u, kQxKindMaterial);
  // Prefilled so the check shows QxMaterialGetInfo overwrote it.
  char name[kQxMaterialNameField] = "xxxx";
  float diffuse[3] = {};
  QxMaterialGetInfo(material, nullptr, diffuse, nullptr, nullptr, name);
  EXPECT_STREQ(name, "NULL");
  EXPECT_EQ(diffuse[0], 1.0f);
  EXPECT_EQ(record(material).frameCount, 0);
  // A material without frames cannot step and reports 0.
  EXPECT_EQ(QxMaterialNextFrame(material, 0, 1), 0);
  EXPECT_EQ(record(create(nullptr, 0)).frameCount, 0);
}

TEST_F(Materials, FramesLoadUntilTheFirstMissingOne) {
  writeFrames("fire", 2);
  // Only fire00 and fire01 exist, so asking for 3 frames stops at 2.
  EXPECT_EQ(record(create("fire", 3)).frameCount, 2);
  EXPECT_EQ(record(create("fire00", 0)).frameCount, 1) << "frames <= 0 loads the name itself";
  EXPECT_EQ(record(create("smoke", 3)).frameCount, 0) << "created without any frame";
  // The loaded texture record is shared, so fire00 counts one reference for each of the two
  // materials above.
  EXPECT_EQ(QxTextureFind("fire00")->refCount, 2);
}

TEST_F(Materials, FrameNamesThatDoNotFitTheNameFieldLoadNothing) {
  const std::string fits(21, 'f'), tooLong(22, 'f');
  writeFrames(fits, 1);
  writeFrames(tooLong, 1);
  // Frame names append two digits. A 21-character base therefore loads, and a 22-character one
  // loads nothing yet still gives a material.
  EXPECT_EQ(record(create(fits.c_str(), 1)).frameCount, 1);
  const QxHandle refused = create(tooLong.c_str(), 1);
  EXPECT_EQ(record(refused).frameCount, 0);
  const std::string veryLong(40, 'g');
  char name[kQxMaterialNameField];
  QxMaterialGetInfo(create(veryLong.c_str(), 0), nullptr, nullptr, nullptr, nullptr, name);
  EXPECT_EQ(std::strlen(name), kQxMaterialNameField - 1) << "the stored name is cut to its field";
}

TEST_F(Materials, FramesStepByMode) {
  writeFrames("fire", 3);
  const QxHandle material = create("fire", 3);
  QxMaterial& m = record(material);
  QxTextureRecord* frames[3] = {QxTextureFind("fire00"), QxTextureFind("fire01"), QxTextureFind("fire02")};
  ASSERT_EQ(m.current, frames[0]);
  // The arguments after the handle are a step and a mode. This line goes from frame 0 to frame 1,
  // the next from 1 by 5 back to frame 0, and then frame 0 by 2 in mode 0 reaches frame 2.
  EXPECT_EQ(QxMaterialNextFrame(material, 1, 1), 1);
  EXPECT_EQ(m.current, frames[1]);
  EXPECT_EQ(QxMaterialNextFrame(material, 5, 1), 1) << "mode 1 wraps to the first frame past the last";
  EXPECT_EQ(m.current, frames[0]);
  EXPECT_EQ(QxMaterialNextFrame(material, 2, 0), 1);
  EXPECT_EQ(m.current, frames[2]);
  EXPECT_EQ(QxMaterialNextFrame(material, 7, 3), 1) << "other modes only report";
  EXPECT_EQ(m.current, frames[2]);
  EXPECT_EQ(QxMaterialNextFrame(material, 1, 0), 0) << "mode 0 leaves no frame past the last";
  EXPECT_EQ(m.current, nullptr);
  // Once no frame is current, a step of 1 still reports 0, while a step of 0 puts the first frame
  // back and reports 1.
  EXPECT_EQ(QxMaterialNextFrame(material, 1, 0), 0);
  EXPECT_EQ(QxMaterialNextFrame(material, 0, 0), 1);
  EXPECT_EQ(m.current, frames[0]);
}

TEST_F(Materials, ClonesShareFramesAndEitherMayBeDestroyedFirst) {
  writeFrames("fire", 3);
  for (bool sourceFirst : {true, false}) {
    const QxHandle source = create("fire", 3);
    // The source is moved to its second frame before cloning, so the clone's check below shows it
    // does not copy the position.
    QxMaterialNextFrame(source, 1, 1);
    const QxHandle clone = QxMaterialClone(source);
    ASSERT_NE(clone, 0u);
    EXPECT_EQ(record(clone).frameCount, 3);
    EXPECT_EQ(record(clone).current, record(source).first) << "a clone starts on the first frame";
    EXPECT_EQ(QxTextureFind("fire01")->refCount, 2);
    QxMaterialDestroy(sourceFirst ? source : clone);
    const QxHandle survivor = sourceFirst ? clone : source;
    EXPECT_EQ(QxTextureCount(), 3);
    EXPECT_EQ(QxTextureFind("fire02")->refCount, 1);
    // The survivor steps by 2 in mode 1. The clone goes from frame 0 to fire02, while the source
    // goes from frame 1 past the last and back to fire00.
    EXPECT_EQ(QxMaterialNextFrame(survivor, 2, 1), 1);
    EXPECT_EQ(record(survivor).current, QxTextureFind(sourceFirst ? "fire02" : "fire00"));
    QxMaterialDestroy(survivor);
    EXPECT_EQ(QxTextureCount(), 0);
  }
  // Cloning a handle that names no material gives all bits set, not 0.
  EXPECT_EQ(QxMaterialClone(0x03000000u | 77), static_cast<QxHandle>(-1));
}

TEST_F(Materials, AFrameFreedUnderAnotherMaterialIsSkipped) {
  writeFrames("fire", 2);
  const QxHandle single = create("fire01", 0);
  const QxHandle chain = create("fire", 2);
  QxTextureRecord* second = QxTextureFind("fire01");
  QxTextureRecord* first = QxTextureFind("fire00");
  // A chain's frames are linked through next, and the fire01 loaded alone for single is the same
  // record the chain uses as its second frame.
  EXPECT_EQ(first->next, second);
  QxMaterialDestroy(single);
  EXPECT_EQ(second->refCount, 1) << "still held by the chain";
  QxMaterialDestroy(chain);
  EXPECT_EQ(QxTextureCount(), 0);
  // A shared first frame whose successor is freed no longer links to it.
  const QxHandle head = create("fire00", 0);
  const QxHandle animated = create("fire", 2);
  QxMaterialDestroy(animated);
  ASSERT_EQ(QxTextureCount(), 1);
  EXPECT_EQ(QxTextureFind("fire00")->next, nullptr);
  QxMaterialDestroy(head);
}

TEST_F(Materials, ColoursChangeAndReadBack) {
  const QxHandle material = create(nullptr, 0);
  const float blue[3] = {0.0f, 0.0f, 1.0f};
  // The arguments after the handle are ambient, diffuse, an unused slot here, and emissive. A null
  // pointer leaves that colour as it was.
  QxMaterialSetColors(material, nullptr, blue, nullptr, kRed);
  float ambient[3], diffuse[3], emissive[3];
  QxMaterialGetInfo(material, ambient, diffuse, nullptr, emissive);
  EXPECT_EQ(ambient[0], 0.5f) << "a null colour is kept";
  EXPECT_EQ(diffuse[2], 1.0f);
  EXPECT_EQ(emissive[0], 1.0f);
  const QxMaterial& m = record(material);
  // The blue diffuse is packed for the device as 0xFF0000FF, and the device material keeps it in a
  // 0..255 scale for alpha with a ramp size of 32.
  EXPECT_EQ(m.device.packedColour, 0xFF0000FFu);
  ASSERT_TRUE(m.device.material);
  EXPECT_EQ(m.device.material->desc().diffuse, (platform::ColourValue{0, 0, 1, 255.0f}));
  EXPECT_EQ(m.device.material->desc().rampSize, 32);
}

// Found by fuzzing: colours a model file gives as infinities, NaN or huge values pack as 0.
TEST_F(Materials, ColoursBeyondAnyByteStillPack) {
  const QxHandle material = create(nullptr, 0);
  const float wild[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f};
  QxMaterialSetColors(material, nullptr, wild, nullptr, nullptr);
  // Infinity, NaN and 1e30 all give zero bytes under the 0xFF top byte.
  EXPECT_EQ(record(material).device.packedColour, 0xFF000000u);
  const float wrapping[3] = {2.0f, -1.0f, 0.5f};  // 510, -255 and 127 keep their low bytes
  QxMaterialSetColors(material, nullptr, wrapping, nullptr, nullptr);
  EXPECT_EQ(record(material).device.packedColour, 0xFFFE017Fu);
}

TEST_F(Materials, FromPixelsGivesARawTexture) {
  // Only palette entry 0 is set, to white, and all four texels use it.
  const std::uint8_t palette[256 * 3] = {255, 255, 255};
  const std::uint8_t texels[4] = {};
  const QxHandle material = QxMaterialCreateFromPixels(kGrey, kGrey, kGrey, kGrey, 1.0f, 8, texels, palette, 2, 2, 0,
                                                       0, 0, 0);
  char name[kQxMaterialNameField];
  QxMaterialGetInfo(material, nullptr, nullptr, nullptr, nullptr, name);
  EXPECT_STREQ(name, "RAW_NONAME");
  EXPECT_EQ(record(material).frameCount, 1);
  // The same call with 32 in place of 8 creates no material.
  EXPECT_EQ(QxMaterialCreateFromPixels(kGrey, kGrey, kGrey, kGrey, 1.0f, 32, texels, palette, 2, 2, 0, 0, 0, 0), 0u);
}

TEST_F(Materials, CreateExLoadsMipmappedFramesAndFallsBack) {
  std::vector<formats::Picture> levels;
  for (int k = 0; k < 3; ++k) levels.push_back(picture8(8 >> k, 8 >> k));
  write("texture/lava00.lbm", formats::lbmImage(levels));
  write("texture/lava01.lbm", formats::lbmImage(levels));
  // With mipmapping on, lava00 and lava01 each hold three levels of 8, 4 and 2 pixels.
  g_display.mipFilter = QxMipFilter::Linear;
  const QxHandle lava = QxMaterialCreateEx(kGrey, kGrey, kGrey, kGrey, 1.0f, "lava", 2, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(record(lava).frameCount, 2);
  // Three stored levels give the first frame a mipLevels of 2.
  EXPECT_EQ(record(lava).first->mipLevels, 2);
  writeLbt("rock", 4, 4);
  const QxHandle rock = QxMaterialCreateEx(kGrey, kGrey, kGrey, kGrey, 1.0f, "rock", 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(record(rock).frameCount, 1) << "no .LBM: the plain loader";
  // The plain loader gives no extra levels.
  EXPECT_EQ(record(rock).first->mipLevels, 0);
}

class SoftwareMaterials : public Materials {
 protected:
  SoftwareMaterials() : Materials(0) {}
};

TEST_F(SoftwareMaterials, TheRampRunsFromBlackToTheDiffuseColour) {
  const QxMaterial& m = record(create(nullptr, 0));
  // The ramp goes from 0 to the full red diffuse, so entry 128 is red 128. The peaks come from the
  // red diffuse and the 0.5 grey ambient.
  EXPECT_EQ(m.soft.ramp[0], 0);
  EXPECT_EQ(m.soft.ramp[255], QxColorMake(255, 0, 0));
  EXPECT_EQ(m.soft.ramp[128], QxColorMake(128, 0, 0));
  EXPECT_EQ(m.soft.diffusePixel, QxColorMake(255, 0, 0));
  EXPECT_EQ(m.soft.diffusePeak, 1.0f);
  EXPECT_EQ(m.soft.ambientPeak, 0.5f);
  // Software materials carry no device material.
  EXPECT_FALSE(m.device.material);
}

// Colours read from data files may be far outside 0..1 or not numbers at all.
TEST_F(Materials, ColoursBeyondTheIntRangePackAsZero) {
  const float wild[3] = {3e36f, -3e36f, std::nanf("")};
  const QxHandle material = QxMaterialCreate(kGrey, wild, kGrey, kGrey, 10.0f, nullptr, 0, 0, 0, 0, 0);
  // Red 3e36, green -3e36 and a NaN blue all pack to zero bytes.
  EXPECT_EQ(record(material).device.packedColour, 0xFF000000u);
}

TEST_F(SoftwareMaterials, ColoursBeyondTheIntRangeMakeARamp) {
  const float wild[3] = {3e36f, -3e36f, std::nanf("")};
  const QxHandle material = QxMaterialCreate(kGrey, wild, kGrey, kGrey, 10.0f, nullptr, 0, 0, 0, 0, 0);
  // The software ramp still takes red as 255 and the other two channels as 0.
  EXPECT_EQ(record(material).soft.diffusePixel, QxColorMake(255, 0, 0));
}

// A mesh node under construction with one triangle per material slot given.
QxNodeHandle meshWithMaterials(std::initializer_list<QxHandle> materials) {
  QxNodeBegin(QX_NODE_MESH);
  // Three zero vertices are enough, since each triangle names vertices 0, 1 and 2. The material
  // count passed is the number of primitives.
  std::vector<float> vertices(3 * kQxVertexFloats, 0.0f);
  std::vector<std::int32_t> words;
  for (QxHandle material : materials)
    words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(material), 0, 0, 1, 2});
  QxMeshAppendGeometry(0, vertices.data(), 3, words.data(), static_cast<int>(words.size()),
                       static_cast<int>(materials.size()), 1);
  return QxNodeCreate(0);
}

TEST_F(Materials, MeshesListAndReplaceTheirMaterials) {
  const QxHandle a = create(nullptr, 0), b = create(nullptr, 0), c = create(nullptr, 0);
  // Four primitives with three distinct materials a, b and c, where a comes twice.
  const QxNodeHandle mesh = meshWithMaterials({a, b, a, c});
  // The third slot is a marker that shows nothing is written past count.
  QxHandle listed[3] = {0, 0, 0xDEAD};
  int count = 2;
  QxMeshListMaterials(mesh, listed, &count);
  EXPECT_EQ(count, 2) << "never more than the room given";
  // Materials are listed once each in primitive order, so a repeated a does not take a second
  // entry.
  EXPECT_EQ(listed[0], a);
  EXPECT_EQ(listed[1], b);
  EXPECT_EQ(listed[2], 0xDEADu);
  EXPECT_EQ(QxMeshGetFaceMaterial(mesh, 3), c);
  // Valid primitive numbers run from 0 to the count minus 1, and anything outside gives 0.
  EXPECT_EQ(QxMeshGetFaceMaterial(mesh, 4), 0u) << "n equal to the primitive count";
  EXPECT_EQ(QxMeshGetFaceMaterial(mesh, -1), 0u);
  // Replacing a with c leaves c and b. c is listed first, because the first primitive now uses it.
  QxNodeSetMaterial(mesh, a, c);
  count = 3;
  QxMeshListMaterials(mesh, listed, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(listed[0], c);
  QxNodeSetMaterial(mesh, static_cast<QxHandle>(-2), b);
  count = 3;
  QxMeshListMaterials(mesh, listed, &count);
  // After handle -2 is passed as the material to replace with b, only one distinct material, b, is
  // left.
  EXPECT_EQ(count, 1);
  count = 3;
  QxMeshListMaterials(QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 500.0f), listed, &count);
  // A camera node has no primitives and lists nothing.
  EXPECT_EQ(count, 0);
}

}  // namespace

namespace {

class FullMaterialPool : public Materials {
 protected:
  // Fills the pool but for `free` slots.
  void fillLeaving(int free) {
    // Creates kSize - free materials and asserts each one succeeds, so the pool ends with exactly
    // `free` slots left.
    for (std::size_t i = 0; i + static_cast<std::size_t>(free) < decltype(g_materials)::kSize; ++i)
      ASSERT_NE(create(nullptr, 0), 0u) << i;
  }
  void expectFatal(const char* text) {
    // A fatal error shows a message box with the given text and leaves the engine not ready.
    ASSERT_FALSE(session_->boxes.boxes.empty());
    EXPECT_EQ(session_->boxes.boxes.back().caption, "Fatal message");
    EXPECT_EQ(session_->boxes.boxes.back().text, text);
    EXPECT_EQ(QxEngineIsReady(), 0);
  }
};

TEST_F(FullMaterialPool, CreatingIsFatal) {
  fillLeaving(0);
  // With no slot left, creating returns 0 and reports MAT01.
  EXPECT_EQ(create(nullptr, 0), 0u);
  expectFatal("No more material available. (MAT01)");
}

TEST_F(FullMaterialPool, CloningIsFatal) {
  fillLeaving(1);
  writeLbt("stone", 4, 4);
  const QxHandle last = create("stone", 0);
  ASSERT_NE(last, 0u);
  // The last slot went to stone, so the clone finds none, returns 0 and reports MAT03.
  EXPECT_EQ(QxMaterialClone(last), 0u);
  expectFatal("No more material available. (MAT03)");
}

TEST_F(Materials, MeshesListAtMost64Materials) {
  std::vector<std::int32_t> words;
  for (int i = 0; i < 70; ++i)
    words.insert(words.end(), {kQxPrimitiveTriangle, static_cast<std::int32_t>(create(nullptr, 0)), 0, 0, 1, 2});
  QxNodeBegin(QX_NODE_MESH);
  std::vector<float> vertices(3 * kQxVertexFloats, 0.0f);
  QxMeshAppendGeometry(0, vertices.data(), 3, words.data(), static_cast<int>(words.size()), 70, 1);
  const QxNodeHandle mesh = QxNodeCreate(0);
  std::vector<QxHandle> listed(100, 0);
  int count = 100;
  QxMeshListMaterials(mesh, listed.data(), &count);
  // 70 distinct materials are listed only up to 64, even with room for 100, and listed[64] keeps
  // its zero.
  EXPECT_EQ(count, 64);
  EXPECT_EQ(listed[64], 0u);
}

}  // namespace
