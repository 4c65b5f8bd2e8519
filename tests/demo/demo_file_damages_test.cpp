// The named damages the bad-input sweep does inside a copy of the demo's files: each changes the
// one field it names, found through the file's own layout (past variable-sized records, in a
// package's member), and a file with nothing to damage that way is left as it was, with why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/formats/file_damage.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/qxo_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

using Contents = std::vector<std::uint8_t>;

Contents Damaged(std::string_view damage, std::string_view fileName, Contents bytes) {
  EXPECT_EQ(formats::damageFileBytes(damage, fileName, bytes), "") << damage << " on " << fileName;
  return bytes;
}

formats::McbModel TwoActionModel() {
  formats::McbModel model;
  model.frames = 6;
  model.actions = {{0, 2, 1, 0, 2}, {3, 5, 4, 3, 5}};
  model.rootMovement.assign(6, {0.0f, 0.0f, 0.0f});
  formats::McbRigidPart part;
  part.name = "body";
  part.materials = {formats::McbMaterial{}};
  part.vertices.resize(3);
  part.faces = {{0, {0, 1, 2}}};
  part.frames.assign(6, formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  model.rigid = {part};
  return model;
}

// Records of every kind before the lights, some of a size their counts do not give (a camera's
// keys, a dummy's animation, an object's block), and two lights.
formats::SbScene LitScene() {
  formats::SbScene scene;
  scene.points = {{1, {1, 2, 3}, {0, 1, 0}}, {2, {4, 5, 6}, {1, 0, 0}}};
  scene.portals = {{"gate", 2, {}}};
  scene.triggers = {{"step", 6, 3, "", std::nullopt, {"box"}, {}}};
  scene.start = formats::SbVector{0, 0, 0};
  formats::SbDummy dummy{"k001", {1, 1, 0}, {0, 1, 0}, formats::SbAnimation{}};
  dummy.animation->positions = {{0, {1, 1, 0}}, {10, {2, 1, 0}}};
  scene.dummies = {dummy};
  formats::SbObject object;
  object.name = "box";
  object.materials = {formats::SbMaterial{}};
  object.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  object.faces = {{0, {0, 1, 2}}};
  scene.objects = {object};
  formats::SbCamera camera;
  camera.name = "view";
  camera.positions = {{0, {0, -10, 5}}, {30, {0, -12, 5}}};
  camera.rolls = {{0, 0.5f}};
  scene.cameras = {camera};
  scene.lights = {{"sun", 0, {0, 0, 100}, {0, 0, -1}, {1, 1, 1}, 0.5f},
                  {"moon", 0, {0, 0, 90}, {0, 0, -1}, {1, 1, 1}, 0.5f}};
  return scene;
}

formats::Picture GreyPicture(int width, int height) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  picture.pixels.assign(static_cast<std::size_t>(width * height * 3), 128);
  return picture;
}

// The bitmap with the width its header gives changed, all else as it was.
Contents WithWidth(Contents bitmap, std::int32_t width) {
  std::memcpy(&bitmap[18], &width, sizeof width);
  return bitmap;
}

// The model's first action and the scene's first light are damaged as though written so, past
// everything before them: the action's last frame or its loop start, the light's intensity or red.
TEST(FileDamages, ActionsAndLightsChangeTheFirstActionAndTheFirstLightAsWritten) {
  const Contents whole = formats::mcbBinary(TwoActionModel());
  const auto firstAction = [](auto change) {
    formats::McbModel model = TwoActionModel();
    change(model.actions[0]);
    return formats::mcbBinary(model);
  };
  EXPECT_EQ(Damaged("frames", "m001.MCB", whole), firstAction([](formats::McbAction& a) { a.last = -1; }));
  EXPECT_EQ(Damaged("loop", "m001.MCB", whole), firstAction([](formats::McbAction& a) { a.loopFirst = -2; }));
  EXPECT_EQ(Damaged("loop:-1", "m001.MCB", whole), firstAction([](formats::McbAction& a) { a.loopFirst = -1; }));
  EXPECT_EQ(Damaged("loop:7", "m001.MCB", whole), firstAction([](formats::McbAction& a) { a.loopFirst = 7; }));

  const Contents lit = formats::sbBinaryScene(LitScene());
  const auto firstLight = [](auto change) {
    formats::SbScene scene = LitScene();
    change(scene.lights[0]);
    return formats::sbBinaryScene(scene);
  };
  EXPECT_EQ(Damaged("light", "a004.SB", lit), firstLight([](formats::SbLight& l) { l.intensity = -1; }));
  EXPECT_EQ(Damaged("warm", "a004.SB", lit), firstLight([](formats::SbLight& l) { l.colour[0] = 1.5f; }));
}

// A section's type becomes one no reader keeps, or its size one byte short: the first section's,
// or that of the section of the type named, whatever its place, an index section keeping its
// index bit.
TEST(FileDamages, TypeAndShortChangeTheSectionNamedOrTheFirst) {
  constexpr std::uint16_t kKeptByNothing = 0x7fff;
  const auto container = [](std::uint16_t first, std::uint16_t indexed, std::uint16_t last) {
    formats::ResWriter writer;
    writer.plain(first, 2, {1, 2, 3, 4}).indexed(indexed, {{1, {5, 6}}}).plain(last, 1, {7, 8}).end();
    return writer.build();
  };
  const Contents whole = container(1, 9, 24);
  EXPECT_EQ(Damaged("type", "msoul.res", whole), container(kKeptByNothing, 9, 24));
  EXPECT_EQ(Damaged("type:9", "msoul.res", whole), container(1, kKeptByNothing, 24));
  EXPECT_EQ(Damaged("type:24", "msoul.res", whole), container(1, 9, kKeptByNothing));

  // The sizes of the section entries (the third, at 48 + 12 n + 6): 4, 12 + 2 and 2 bytes.
  const auto sized = [&whole](std::size_t section, std::uint8_t size) {
    Contents bytes = whole;
    bytes[48 + 12 * section + 6] = size;
    return bytes;
  };
  EXPECT_EQ(Damaged("short", "msoul.res", whole), sized(0, 3));
  EXPECT_EQ(Damaged("short:9", "msoul.res", whole), sized(1, 13));
  EXPECT_EQ(Damaged("short:24", "msoul.res", whole), sized(2, 1));
}

// A wave's data chunk ends in half a sample, the byte it leaves standing as the chunk's pad byte,
// or holds nothing, its bytes and pad byte taken out: as though written so, in any layout.
TEST(FileDamages, SampleAndEmptyChangeTheWavesDataChunkAsWritten) {
  const Contents samples = formats::pcm16({1200, -3400, 5, 7});  // the last byte 0, as a pad byte is
  const Contents partial(samples.begin(), samples.end() - 1);
  const formats::WaveLayout mono, stereo{2, 11025, 16, 1, 16}, bytesWide{1, 8000, 8, 1, 18};
  EXPECT_EQ(Damaged("sample", "victory.wav", formats::writeWave(mono, samples)), formats::writeWave(mono, partial));
  EXPECT_EQ(Damaged("sample", "if001.wav", formats::writeWave(stereo, samples)), formats::writeWave(stereo, partial));

  EXPECT_EQ(Damaged("empty", "victory.wav", formats::writeWave(mono, samples)), formats::writeWave(mono, {}));
  EXPECT_EQ(Damaged("empty", "if001.wav", formats::writeWave(bytesWide, {9, 8, 7})), formats::writeWave(bytesWide, {}));
}

// The count of a package's directory, a loose picture's width, and the width of a package's
// member named in any case, its neighbours untouched.
TEST(FileDamages, CountAndSizeChangeThePackageAndThePicture) {
  const Contents first = formats::bmpImage(GreyPicture(8, 4)), second = formats::bmpImage(GreyPicture(6, 2));
  const Contents package = formats::qxoPackage({{"first.bmp", first}, {"second.bmp", second}});

  Contents counting = package;
  const std::uint32_t count = 0xffff;
  std::memcpy(&counting[12], &count, sizeof count);
  EXPECT_EQ(Damaged("count", "ui.qxo", package), counting);

  EXPECT_EQ(Damaged("size", "levelup0.bmp", second), WithWidth(second, 1));
  EXPECT_EQ(Damaged("size:SECOND.BMP", "ui.qxo", package),
            formats::qxoPackage({{"first.bmp", first}, {"second.bmp", WithWidth(second, 1)}}));
}

// A file with nothing to damage the way asked is refused with why, its bytes as they were.
TEST(FileDamages, AFileWithNothingToDamageThatWayIsLeftAsItWas) {
  const Contents picture = formats::bmpImage(GreyPicture(4, 4));
  const Contents wave = formats::writeWave(formats::WaveLayout{}, Contents(16, 0));
  const Contents package = formats::qxoPackage({{"pic.bmp", picture}, {"tune.wav", wave}});
  Contents countingFar = package;
  countingFar[12] = 0xff;
  countingFar[13] = 0xff;
  formats::ResWriter sections;
  sections.plain(1, 1, {1, 2}).end();
  const Contents container = sections.build();
  Contents overlongTable = container;
  overlongTable[46] = 0x40;
  formats::McbModel still = TwoActionModel();
  still.actions.clear();
  Contents actionsBeyond = formats::mcbBinary(TwoActionModel());
  actionsBeyond.resize(formats::mcb_header::kSize + 10);
  formats::McbModel looping = TwoActionModel();
  looping.actions[0].loopFirst = -2;
  formats::SbScene dark = LitScene();
  dark.lights.clear();
  formats::SbScene warm = LitScene();
  warm.lights[0].colour[0] = 1.5f;
  formats::ResWriter emptySection;
  emptySection.plain(1, 0, {}).end();
  const Contents bytesWide = formats::writeWave(formats::WaveLayout{1, 8000, 8, 1, 18}, {1, 2});
  const Contents partial = formats::writeWave(formats::WaveLayout{}, {1, 2, 3});
  const Contents silent = formats::writeWave(formats::WaveLayout{}, {});
  Contents waveCut = wave;
  waveCut.resize(waveCut.size() - 4);
  Contents formatOnly = wave;
  formatOnly.resize(12 + 8 + 18);
  Contents lightsCut = formats::sbBinaryScene(LitScene());
  lightsCut.resize(lightsCut.size() - 100);

  struct Case {
    const char* damage;
    const char* file;
    Contents bytes;
    const char* why;
  } cases[] = {
      {"cut", "ui.qxo", package, "no damage cut"},
      {"frames:1", "m001.mcb", formats::mcbBinary(TwoActionModel()), "takes no detail"},
      {"count", "msoul.res", container, "not a .qxo package"},
      {"count", "ui.qxo", countingFar, "damaged that way already"},
      {"type", "ui.qxo", Contents(20, 0), "not a .res container"},
      {"type", "msoul.res", overlongTable, "runs past the end"},
      {"type:2", "msoul.res", container, "no section of type 2"},
      {"type:two", "msoul.res", container, "no section type: two"},
      {"frames", "m001.mcb", formats::mcbBinary(still), "no action"},
      {"frames", "m001.mcb", actionsBeyond, "past the end"},
      {"frames", "m001.txt", formats::mcbBinary(TwoActionModel()), "not a binary .mcb model"},
      {"light", "a004.SB", formats::sbBinaryScene(dark), "no light"},
      {"light", "a004.SB", lightsCut, "past the end"},
      {"light", "a004.s", formats::sbBinaryScene(LitScene()), "text form"},
      {"warm", "a004.SB", formats::sbBinaryScene(dark), "no light"},
      {"warm", "a004.SB", formats::sbBinaryScene(warm), "damaged that way already"},
      {"warm:2", "a004.SB", formats::sbBinaryScene(LitScene()), "takes no detail"},
      {"loop", "m001.mcb", formats::mcbBinary(looping), "damaged that way already"},
      {"loop:first", "m001.mcb", formats::mcbBinary(TwoActionModel()), "no frame: first"},
      {"loop", "m001.mcb", formats::mcbBinary(still), "no action"},
      {"short", "msoul.res", emptySection.build(), "holds no byte"},
      {"short:2", "msoul.res", container, "no section of type 2"},
      {"short", "ui.qxo", Contents(20, 0), "not a .res container"},
      {"sample", "pic.bmp", picture, "not a .wav file"},
      {"sample", "tune.wav", bytesWide, "every byte is a whole sample"},
      {"sample", "tune.wav", partial, "part of a sample already"},
      {"sample", "tune.wav", silent, "holds no sample"},
      {"sample", "tune.wav", waveCut, "runs past the end"},
      {"empty", "tune.wav", formatOnly, "no \"data\" chunk"},
      {"empty", "tune.wav", silent, "damaged that way already"},
      {"size", "ui.qxo", package, "name the member"},
      {"size:other.bmp", "ui.qxo", package, "no member other.bmp"},
      {"size:tune.wav", "ui.qxo", package, "not a .bmp picture"},
      {"size:pic.bmp", "pic.bmp", picture, "not a .qxo package"},
      {"size", "thin.bmp", formats::bmpImage(GreyPicture(1, 4)), "damaged that way already"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.damage) + " on " + c.file);
    const Contents whole = c.bytes;
    EXPECT_THAT(formats::damageFileBytes(c.damage, c.file, c.bytes), ::testing::HasSubstr(c.why));
    EXPECT_EQ(c.bytes, whole);
  }
}

}  // namespace
