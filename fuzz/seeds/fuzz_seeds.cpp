// Writes the seed corpus of every fuzz target, made with the project's format writers (and
// files of the demo data set, which those writers make):
//   fuzz_seeds <folder>   writes <folder>/<target>/<seed> for each target (fuzz_<target>).
// Targets whose input starts with choice bytes (see each target's comment) get them in front.
// Inputs that once broke a reader stay among its target's seeds ("repro-...").
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/formats/automap_writer.h"
#include "tools/formats/avi_writer.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/binary_writer.h"
#include "tools/formats/camera_path_writer.h"
#include "tools/formats/code_page_files.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/dialog_writer.h"
#include "tools/formats/efc_writer.h"
#include "tools/formats/environment_writer.h"
#include "tools/formats/fn_writer.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/lsi_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/qxo_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/save_bytes.h"
#include "tools/formats/save_writer.h"
#include "tools/formats/scene_state_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/shop_sale_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "tools/formats/talk_data_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Seeds = std::map<std::string, Bytes>;

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes prefixed(std::initializer_list<std::uint8_t> choice, const Bytes& file) {
  Bytes bytes(choice);
  bytes.insert(bytes.end(), file.begin(), file.end());
  return bytes;
}

formats::Picture picture(int width, int height, int bits) {
  formats::Picture p{width, height, bits, {}, {}};
  if (bits == 8)
    for (int i = 0; i < 256; ++i) p.palette.insert(p.palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 3), 0});
  for (int i = 0; i < width * height * bits / 8; ++i) p.pixels.push_back(static_cast<std::uint8_t>(5 * i + 1));
  return p;
}

std::vector<formats::Picture> mipLevels(int width, int height, int bits, int count) {
  std::vector<formats::Picture> levels;
  for (int k = 0; k < count; ++k) levels.push_back(picture(width >> k, height >> k, bits));
  return levels;
}

formats::LightMapPage page(int size) {
  formats::LightMapPage p{size, {}};
  for (int i = 0; i < size * size * 3; ++i) p.pixels.push_back(static_cast<std::uint8_t>(3 * i));
  return p;
}

Bytes wave(int channels, int rate, int bits, int frames) {
  Bytes samples(static_cast<std::size_t>(channels * frames * bits / 8));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37);
  return formats::writeWave({channels, rate, bits, 1, bits == 8 ? 16 : 18}, samples);
}

Bytes movie(bool withSound, int width = 8) {
  formats::AviMovie avi;
  avi.width = width;
  avi.height = 4;
  avi.framesPerSecond = 10;
  for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu})
    avi.frames.push_back(std::vector<std::uint32_t>(static_cast<std::size_t>(width) * 4, colour));
  if (withSound) {
    avi.sound = {1, 8000, 16};
    avi.soundSamples = formats::pcm16(std::vector<std::int16_t>(2400, 1000));
  }
  return formats::writeAvi(avi);
}

formats::Qx3Object cube(int number, const std::string& material) {
  formats::Qx3Object object;
  object.number = number;
  object.name = "box";
  object.materials = {material};
  for (int i = 0; i < 4; ++i) {
    formats::Qx3Vertex v;
    v.position[0] = float(i & 1);
    v.position[1] = float(i >> 1);
    v.texture = std::vector<float>{float(i & 1), float(i >> 1)};
    object.vertices.push_back(v);
  }
  object.faces = {{{0, 1, 3, 2}, 0, true, -1}};
  return object;
}

std::string qx3Cube() { return formats::qx3Model({cube(1, "0 NULL DIFFUSE 1 0 0")}); }

Bytes lb3Triangle() {
  formats::Lb3Model model;
  model.materials.resize(1);
  model.perFrame = 3;
  model.vertices.assign(3 * 8, 0.5f);
  model.primitives = {{1, 0, 0, 0, 1, 2}, {2, -1, 1, 0, 1}};
  return formats::lb3Model(model);
}

// Texture load inputs: [path][format] then the file; see fuzz/engine/assets/texture_load.cpp.
Seeds textureLoadSeeds() {
  const Bytes lbt = formats::lbtImage(picture(8, 4, 8));
  const Bytes bmp24 = formats::bmpImage(picture(6, 3, 24));
  const Bytes lbm = formats::lbmImage(mipLevels(16, 8, 8, 4));
  const Bytes lbm24 = formats::lbmImage(mipLevels(8, 8, 24, 3));
  return {{"plain-lbt", prefixed({0, 1}, lbt)},
          {"plain-bmp", prefixed({3, 6}, bmp24)},
          {"plain-lbm", prefixed({6, 0}, lbm)},
          {"plain-list", prefixed({9, 1}, formats::imageList({bmp24, lbt}))},
          {"mipmapped-lbm", prefixed({1, 0x21}, lbm)},
          {"mipmapped-lbm24", prefixed({1, 0x13}, lbm24)},
          {"mipmapped-list", prefixed({4, 0x40}, formats::imageList({lbt, lbm}))},
          {"lightmap", prefixed({2, 7}, formats::lmpFile({page(4), page(2)}))}};
}

// Sprite image inputs: [kind][frame set] then the file; see fuzz/engine/twod/sprite_images.cpp.
Seeds spriteImageSeeds() {
  return {{"bmp8", prefixed({0, 0}, formats::bmpImage(picture(8, 4, 8)))},
          {"bmp24-top-down", prefixed({0, 0x12}, formats::bmpImage(picture(4, 4, 24), {true, false}))},
          {"lbi", prefixed({1, 0x21}, formats::lbiImage(picture(8, 8, 8)))},
          {"lsi", prefixed({2, 0x33}, formats::lsiFile({picture(4, 2, 8), picture(8, 8, 24), picture(2, 2, 8)}))}};
}

const char* const kCamcon = R"(# two controllers
BeginCamera
1 0 0 0 10 0 0 1 1 1
BeginKeyCamera 0 0 0
0 0 0 0
10 10 0 0 // along x
EndKeyCamera
BeginKeyTarget 0 0 0
0 10 10 0
EndKeyTarget
EndCamera
BeginCamera
2 0 0 0 0 0 0 0 0 0
EndCamera
)";

const char* const kInputScript = R"(# a short session
0 key_down 0x0D
16 key_up 13
20 char 65
40 mouse_move 320 240
50 mouse_down left 10 20
60 mouse_up right 0x10 4
70 double_click left 1 1
100 close
200 quit
)";

const char* const kTalkScript = R"talk(<define><int>gold</int></define>
<talk aname="greeting" if="gold > 0 && sys(q MONEY)">
<sl script="gold = gold - 1 sys(s ITEM_3_1 1)"><li speaker="A">Hello</li>
<ol><li if="!gold" link="greeting">Again</li><li>Bye</li></ol></sl>
</talk>
)talk";

// Effect sets: one object of each kind with keys, and a file that ends after its cameras.
Seeds efcSetSeeds() {
  formats::EfcFile file;
  file.frameCount = 6;
  formats::EfcModelKey modelKey;
  modelKey.blendMode = 2;
  modelKey.speed = 0.5f;
  modelKey.stepColours = 1;
  formats::EfcSection section;
  section.header.name = "ring";
  section.block.shape = 1;
  section.block.sections = 4;
  section.block.turnAngle = 1.5f;
  section.keys = {modelKey};
  file.sections = {section};
  formats::EfcTrail trail;
  trail.header.name = "blade";
  trail.header.attachKind = 2;
  trail.keys = {modelKey};
  file.trails = {trail};
  formats::EfcParticle particle;
  particle.header.name = "dust";
  particle.block.spread = 2.0f;
  formats::EfcParticleKey particleKey;
  particleKey.emitCount = 3;
  particleKey.spread = 2;
  particleKey.motion[0] = 1.0f;
  particle.keys = {particleKey};
  file.particles = {particle};
  formats::EfcLightKey lightKey;
  lightKey.randomIntensity = 1;
  lightKey.lowest = 20.0f;
  lightKey.highest = 80.0f;
  file.lights = {{{}, {lightKey}}};
  formats::EfcCameraKey cameraKey;
  cameraKey.endFrame = 4;
  cameraKey.place = 1;
  cameraKey.turnAngle = 1.0f;
  file.cameras = {{{}, {cameraKey}}};
  file.creatures = {{{}, {formats::EfcCreatureKey{}}, "ghost"}};
  file.sounds = {{{{0, 10}, {3, 1}}, "hit"}};
  const Bytes whole = formats::efcFile(file);
  file.writeCreatures = false;
  return {{"every-kind", whole}, {"ends-after-cameras", formats::efcFile(file)}};
}

// A cut-scene of most actor kinds and keys, with a record that makes no actor; form byte first
// (0 binary, 1 text).
Seeds cutsceneSeeds() {
  formats::SpScene scene;
  scene.finalFrame = 20;
  formats::SpActor fade;
  fade.type = 11;
  fade.name = "fade";
  fade.keys = {{90, 0, {0, 1.0f}}, {90, 10, {1, 0.0f}}, {190, 2, {10, 20, 30}}, {0, 5, {1}}};
  formats::SpActor camera;
  camera.type = 4;
  camera.name = "cam";
  camera.keys = {{130, 0, {45.0f, 0}}, {110, 3, {0.0f, 1.0f, 2.0f, 0}}, {40, 0, {0, 1, 2, 5.0f, 0.0f, 0.0f}},
                 {40, 8, {0, 0, 0, 0.0f, 5.0f, 0.0f}}, {120, 4, {"cam", 4, 0}}, {60, 6, {1, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}}, {30, 7, {0, 0.0f, 1.0f, 0.0f}}, {35, 9, {4, "NULL", "x"}}};
  formats::SpActor view;
  view.type = 6;
  view.name = "view";
  view.values[2] = 1.0f;
  view.values[3] = 1.0f;
  view.camera = "cam";
  formats::SpActor music;
  music.type = 5;
  music.name = "music";
  music.keys = {{80, 1, {2, 1, 0}}};
  formats::SpActor skipped;
  skipped.type = 3;
  skipped.name = "old";
  skipped.keys = {{0, 0, {1}}};
  scene.actors = {fade, camera, view, music, skipped};
  const std::string text = formats::spText(scene);
  // A sprite actor claiming 1,280,000,000 frames, once a reservation of 20 GB.
  formats::SpScene manyFrames;
  formats::SpActor sprite;
  sprite.type = 12;
  sprite.name = "sprite";
  sprite.file = "card";
  sprite.counts[0] = 1'280'000'000;
  manyFrames.actors = {sprite};
  return {{"binary", prefixed({0}, formats::spbFile(scene))},
          {"text", prefixed({1}, textBytes(text))},
          {"repro-sprite-frames", prefixed({0}, formats::spbFile(manyFrames))}};
}

// Automap files: none, one and two explored grids.
Seeds automapSeeds() {
  formats::AutomapEntry first;
  first.name = "a004.SB";
  first.bits[3] = 0x81;
  formats::AutomapEntry second = first;
  second.name = "b001.sb";
  second.originX = -250.0f;
  return {{"empty", formats::automapFile({})},
          {"one", formats::automapFile({3.0f, std::nullopt, {first}})},
          {"two", formats::automapFile({3.0f, std::nullopt, {first, second}})}};
}

// Scene-state sections: the scene count (2 bytes) before the body.
Seeds sceneStateSeeds() {
  const formats::SceneStateEntryBytes playing{12, 2, 1, 2};
  const formats::SceneStateEntryBytes waiting{0, 0, 0, 0};
  return {{"empty", prefixed({0, 0}, {})},
          {"three-scenes", prefixed({3, 0}, formats::sceneStateBody({{4, 7, 2}, {2, 2, 3}, {playing, waiting, playing}}))}};
}

// "Talk Data" save sections: variables of several name lengths, and none.
Seeds talkDataSeeds() {
  return {{"three", formats::talkDataSection({{"gold", 7}, {"met", -1}, {std::string(255, 'v'), 1 << 30}})},
          {"empty", formats::talkDataSection({})}};
}

// Dialogue files: speeches with mark-up, Big5 text and a placeholder name, a damaged table, and
// a question that offers no choice.
Seeds dialogFileSeeds() {
  const std::vector<formats::DialogFileEntry> entries = {
      {"intro", "Keeper:Welcome\n$to the ^inn^.#*:Thanks\xA4\x40#/"},
      {"choice", "Keeper:Which room?#A:Small#B:Large#C:Loft#D:Cellar#E:Roof#/"},
      {"long", "A:" + std::string(300, 'w') + "#/"}};
  formats::DialogFileFaults faults;
  faults.offsets = {{1, 5}};
  // A question whose speaker's name runs on over its colon: one speech, no choice.
  const formats::DialogFileEntry noChoice = {"ask", "Keep\xA4:Which room?#A:Small#/"};
  return {{"three", formats::dialogFile(entries)},
          {"bad-offset", formats::dialogFile(entries, faults)},
          {"no-choice", formats::dialogFile({noChoice})},
          {"no-entries", formats::dialogFile({})}};
}

// Move files: two tables of moves with hit events and steps (one cut to 68 bytes), and
// trees two levels deep.
Seeds fnMovesSeeds() {
  formats::FnStep step;
  step.action = 1;
  step.length = 4;
  step.flags = 0x15000000u;
  step.afterimageRate = 4;
  step.afterimageFade = 2;
  formats::FnMove strike{10, 0, 0xF0100000u, 0, {0x00010002u, 0x00020003u}, {step, step}};
  formats::FnMove stepless{11, 0, 0, 0, {}, {}};
  formats::FnFile file;
  file.tables = {{strike, stepless}, {stepless, strike}};
  file.trees = {formats::FnTree{10, -1, {formats::FnTree{11, 4, {formats::FnTree{10, 5, {}}}}}}, formats::FnTree{11, 2, {}}};
  formats::FnFile cut = file;
  cut.stepSize = 68;
  return {{"two-tables", formats::fnFile(file)}, {"short-steps", formats::fnFile(cut)}};
}

// A package whose first member the directory places past the file's end.
Bytes memberPastTheEnd(Bytes package) {
  const auto size = static_cast<std::uint32_t>(package.size());
  for (std::size_t i = 0; i < 4; ++i) package[16 + 40 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return package;
}

std::map<std::string, Seeds> allSeeds() {
  const Bytes lbi8 = formats::lbiImage(picture(8, 4, 8));
  const Bytes lbt24 = formats::lbtImage(picture(3, 2, 24));
  const Bytes bmp8 = formats::bmpImage(picture(8, 2, 8));
  const Bytes lbm = formats::lbmImage(mipLevels(8, 8, 8, 3));
  const Bytes lmp = formats::lmpFile({page(4), page(1)});
  const Bytes package = formats::qxoPackage({{"stone.lbt", lbi8}, {"a.bmp", bmp8}, {"e.lbm", lbm}});
  return {
      {"bmp_image", {{"bmp8", bmp8}, {"bmp24-top-down", formats::bmpImage(picture(5, 3, 24), {true, false})}}},
      {"lbi_image", {{"lbi8", lbi8}, {"lbt24", lbt24}}},
      {"lbm_texture", {{"lbm8", lbm}, {"lbm24", formats::lbmImage(mipLevels(4, 2, 24, 2))}}},
      {"lmp_lightmap", {{"two-pages", lmp}}},
      {"image_list", {{"mixed", formats::imageList({bmp8, lbi8, lbm, lbt24})}}},
      {"model_lb3", {{"triangle", lb3Triangle()}}},
      {"model_qx3", {{"cube", textBytes(qx3Cube())}}},
      {"qxo_package",
       {{"members", package}, {"member-past-end", memberPastTheEnd(package)}}},
      {"talk_script",
       {{"talk", textBytes(kTalkScript)},
        {"colour-no-number",
         textBytes("<define>bgcolor = nan 24 48</define><talk bgcolor=\"1,inf,3\"><li>x</li></talk>")}}},
      {"condition_evaluator", {{"sum", textBytes("(1 + 2) * 3 > 4 && !0")}}},
      {"file_loader", {{"blocks", prefixed({16, 4}, textBytes(kCamcon))}}},
      {"wave_file",
       {{"mono8", wave(1, 11025, 8, 40)}, {"stereo16", wave(2, 22050, 16, 30)}, {"mono16-odd", wave(1, 8000, 16, 7)}}},
      {"input_script", {{"session", textBytes(kInputScript)}}},
      {"camera_controller", {{"camcon", textBytes(kCamcon)}}},
      // Pictures whose width is not a multiple of 4 once made the converter overrun them.
      {"movie_file",
       {{"with-sound", movie(true)}, {"silent", movie(false)}, {"repro-width-1", movie(false, 1)},
        {"repro-width-3", movie(true, 3)}}},
      {"cd_track", {{"mono16", wave(1, 7500, 16, 600)}, {"stereo8", wave(2, 11025, 8, 300)}}},
      {"model_build",
       {{"qx3-cube", prefixed({0}, textBytes(qx3Cube()))},
        {"qx3-two", prefixed({2}, textBytes(formats::qx3Model({cube(1, "0 NULL"), cube(2, "0 stone MipMap 2")},
                                                               {{2, 1}, {1, 0}})))},
        {"lb3-triangle", prefixed({1}, lb3Triangle())}}},
      {"texture_load", textureLoadSeeds()},
      {"talk_data", talkDataSeeds()},
      {"dialog_file", dialogFileSeeds()},
      {"sprite_images", spriteImageSeeds()},
      {"cutscene_file", cutsceneSeeds()},
      {"fn_moves", fnMovesSeeds()},
      {"efc_set", efcSetSeeds()},
      {"automap_map_file", automapSeeds()},
      {"scene_state_body", sceneStateSeeds()},
  };
}

// Save files: a slot of two heroes (one with attributes) and a super save, each behind the
// byte that picks its reader.
Seeds saveFileSeeds() {
  formats::SaveSummarySpec summary;
  summary.sceneIndex = 2;
  summary.money = 300;
  const Bytes slot = formats::slotFile(summary, {1, 2},
                                       {formats::heroSoulRecord(1, 1, {{1, 3, 0}, {6, 90, 10}}), formats::heroSoulRecord(2, 0, {})},
                                       {1, 0, 2});
  return {{"slot", prefixed({0}, slot)}, {"super-save", prefixed({1}, formats::superSaveFile(summary, {4, 4}))}};
}

// The game screens' readers: the shop sale section, the note and recipe tables behind their
// count and table length, and a slot summary followed by a slot file name.
std::map<std::string, Seeds> gameScreenSeeds() {
  Bytes notes = {2, 0, 12, 0};
  for (const std::uint16_t word : {11, 1, 2, 24, 3, 0})
    notes.insert(notes.end(), {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)});
  const Bytes text = textBytes("Title$$  oneSecond$$two");
  notes.insert(notes.end(), text.begin(), text.end());
  formats::BinaryWriter summary;
  summary.fixedText("Grenholt Save File Ver 1.00", 32).u16(100).u16(11).u16(1).u16(2).u16(7).u16(0);
  summary.i32(108000).i32(250).fixedText("", 28).fixedText("a save name", 24).bytes("GHSave07.sav");
  return {
      {"shop_sale_section",
       {{"three", formats::shopSaleSection({{7, 8, 2}, {7, 3, 5}, {9, 1, 4}})}, {"empty", formats::shopSaleSection({})}}},
      {"note_recipe_tables", {{"two-notes", notes}}},
      {"save_summary_fields", {{"summary-and-name", summary.data()}}},
      {"save_files", saveFileSeeds()},
  };
}

// The battle's files: an action table of two sets (whole, and cut inside its last set), and the
// three texts with a script whose item line is short of a field and has letters in a number, and
// one cut inside its last block (each target input is read as all three, so every text is a seed
// of that one target).
std::map<std::string, Seeds> battleSeeds() {
  std::array<std::int32_t, 24> action{};
  action[0] = 11;
  action[1] = 1;
  action[3] = 2;
  action[5] = 10;
  action[6] = 20;
  formats::BattleActionTableSet hero{1, {{11, 12, 0, 0, 100, 0}}, {action, action}, {}, {}};
  formats::BattleActionTableSet enemy{101, {}, {action}, {}, {}};
  formats::BattleScriptFile script;
  script.items = {{0xFFFF, 0x40001, 0, 0}, {0x10000, 0x10001, 0x10002, 50}};
  script.limits = {{0, 101, 0x20005, 200 * 65536 + 100}};
  script.expressions = {{0, 1, "0"}, {0, 2, "(1||0)&&1"}};
  const Bytes table = formats::actionTableFile({hero, enemy});
  const std::string wholeScript = formats::battleScriptText(script);
  std::string shortLine = wholeScript;
  shortLine.replace(shortLine.find("1 65536 65537 65538 50"), 22, "1 65536 65537e65538");
  return {
      {"action_table",
       {{"two-sets", table},
        {"empty", formats::actionTableFile({})},
        {"cut-in-last-set", Bytes(table.begin(), table.end() - 40)}}},
      {"battle_text_files",
       {{"hit-vertices", textBytes(formats::hitVertexText({{"101", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}))},
        {"script", textBytes(wholeScript)},
        {"script-short-line", textBytes(shortLine)},
        {"script-open-block", textBytes(wholeScript.substr(0, wholeScript.find("end-script-exp")))},
        {"throw-points", textBytes(formats::throwDataText({{4, {{1, 2, 3}, {4, 5, 6}}, {}}}))}}},
  };
}

// The event runner's tables behind their event count and record length, from the story writer.
std::map<std::string, Seeds> eventTableSeeds() {
  formats::StoryTables story;
  story.events = {{"talk01", {formats::StoryEntry::of(3, 5)}, {formats::StoryEntry::of(2, 1), formats::StoryEntry::of(3, 9)}},
                  {"cut01", {}, {formats::StoryEntry::of(13), formats::StoryEntry::of(6, 0), formats::StoryEntry::item(8, 249, 10, 2)}}};
  const Bytes records = formats::storyEventBytes(story);
  const Bytes entries = formats::storyEntryBytes(story);
  Bytes input = {2, 0, static_cast<std::uint8_t>(records.size()), 0};
  input.insert(input.end(), records.begin(), records.end());
  input.insert(input.end(), entries.begin(), entries.end());
  return {{"event_tables", {{"two-events", input}}}};
}

// The enemies' style and name files and battle console lines.
std::map<std::string, Seeds> battleEnemySeeds() {
  return {
      {"ai_style_file",
       {{"two-styles", textBytes("// styles\n#BEGIN_STY\nwalker 1 0 0 1 0 0 0 0 0 0 1 0 0\nE311 0 1 1 0 1\n#END_STY\n")}}},
      {"ai_names_file", {{"names", textBytes("# names\nzero Move1 Move2 ; comment\nAttack4\n")}}},
      {"battle_console_line",
       {{"freeze", textBytes("GBS.FREEZE 101")}, {"open-ai", textBytes("gbs.openai 3")}, {"info", textBytes("GBS.SHOWINFO")}}},
  };
}

// ---- The game's readers ----

// A small scene with something in most sections, for both scene forms and the tokenizer.
formats::SbScene seedScene() {
  formats::SbScene scene;
  formats::SbObject box;
  box.name = "box";
  box.materials.resize(1);
  box.materials[0].texture = "wood";
  box.texCoords = true;
  box.vertices = {{{0, 0, 0}, {0, 0}, {}}, {{1, 0, 0}, {1, 0}, {}}, {{0, 1, 0}, {0, 1}, {}}};
  box.faces = {{0, {0, 1, 2}}};
  formats::SbObject turning = box;
  turning.name = "_door";
  turning.animation = formats::SbAnimation{};
  turning.animation->positions = {{0, {0, 0, 0}}, {10, {1, 0, 0}}};
  turning.animation->rotations = {{0, 0.0f, {0, 0, 1}}, {10, 1.5f, {0, 0, 1}}};
  formats::SbObject copy;
  copy.name = "copy";
  copy.clone = formats::SbClone{0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}};
  scene.objects = {box, turning, copy};
  scene.points = {{1, {1, 2, 3}, {0, 1, 0}}};
  scene.portals = {{"exit", 2, {}}};
  formats::SbTrigger trigger;
  trigger.name = "gate";
  trigger.objectNames = {"box"};
  formats::SbTrigger sound;
  sound.name = "bell";
  sound.kind = 3;
  sound.wave = "bell.wav";
  scene.triggers = {trigger, sound};
  formats::SbDummy dummy;
  dummy.name = "k001";
  dummy.animation = formats::SbAnimation{};
  dummy.animation->positions = {{0, {0, 0, 0}}, {10, {1, 0, 0}}};
  scene.dummies = {dummy};
  formats::SbCamera camera;
  camera.name = "view";
  camera.positions = {{0, {0, 0, 0}}, {20, {5, 5, 5}}};
  camera.fieldOfViews = {{0, 45.0f}};
  scene.cameras = {camera};
  scene.lights = {formats::SbLight{}};
  scene.morphs = {{4, 2, 3, 1, true, std::vector<float>(15, 2.0f)}};
  scene.areas = {formats::SbArea{}};
  scene.start = formats::SbVector{1, 2, 3};
  scene.scaleVertices = {{0, 0, 0}, {10, 5, 0}};
  scene.shadowOutlines = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  return scene;
}

// A binary scene of one shadow chain that claims 178,956,970 vertices (2 GB of floats) in a
// file of a few hundred bytes: once allocated before the bytes were checked.
Bytes hugeShadowChainScene() {
  formats::SbScene scene;
  scene.shadowOutlines = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  Bytes bytes = formats::sbBinaryScene(scene);
  // The chain section is the last: its 8-byte header, then its 36 data bytes.
  const auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  constexpr std::uint32_t kClaimed = 178'956'970;
  put32(bytes.size() - 36 - 8, kClaimed);
  put32(20 + 16 * 10 + 12, kClaimed * 12);  // the section's data bytes in the table
  return bytes;
}

// The seed scene with its dummy at a place that is not finite and a point far outside it.
formats::SbScene misplacedScene() {
  formats::SbScene scene = seedScene();
  scene.dummies[0].position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  scene.points.push_back({2, {0, 1.0e30f, 0}, {0, 1, 0}});
  return scene;
}

Seeds sceneSeeds(bool binary, const demo::DemoFiles& demoFiles) {
  formats::SbScene old = seedScene();
  old.textVersion = 1.0f;
  old.binaryVersion = 256;
  if (!binary)
    return {{"scene", textBytes(formats::sbTextScene(seedScene()))}, {"old-version", textBytes(formats::sbTextScene(old))}};
  return {{"scene", formats::sbBinaryScene(seedScene())},
          {"old-version", formats::sbBinaryScene(old)},
          {"demo-battle", demoFiles.at("BattleScene/b001.sb")},
          {"misplaced", formats::sbBinaryScene(misplacedScene())},
          {"repro-huge-shadow-chain", hugeShadowChainScene()}};
}

// A creature of a rigid part with two materials, a dummy under it and a morph part with keys.
formats::McbModel seedCreature() {
  formats::McbModel model;
  model.name = "seed";
  model.frames = 2;
  model.actions = {{0, 1, 0, 0, 1}};
  model.rootMovement = {{0, 0, 0}, {0, -1, 0}};
  formats::McbVertex a, b, c;
  b.position[0] = 1.0f;
  c.position[1] = 1.0f;
  c.uv[1] = 1.0f;
  formats::McbRigidPart body;
  body.name = "body";
  body.materials = {formats::McbMaterial{}, formats::McbMaterial{}};
  body.materials[1].texture = "kEye";
  body.vertices = {a, b, c};
  body.faces = {{0, {0, 1, 2}}, {1, {2, 1, 0}}};
  body.frames = {formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}};
  body.scroll = formats::McbScroll{0.25f, 0.5f};
  formats::McbRigidPart hand;
  hand.name = "hand";
  hand.dummy = true;
  hand.parent = 1;
  hand.frames = body.frames;
  formats::McbMorphPart face;
  face.name = "mface";
  face.parent = 1;
  face.materials = {formats::McbMaterial{}};
  face.vertices = {a, b, c};
  face.faces = {{0, {0, 1, 2}}};
  face.keys = {std::vector<formats::McbKeyVertex>(3), std::vector<formats::McbKeyVertex>(3)};
  face.keys[1][2].position[2] = 1.0f;
  face.frameWeights = {0.0f, 0.5f};
  model.rigid = {body, hand};
  model.morph = {face};
  return model;
}

// A text model of parts hung one under the next: its loop check once walked every part's
// whole chain.
Bytes longChainCreature() {
  formats::McbModel model;
  model.name = "chain";
  model.rootMovement = {{0, 0, 0}};
  for (int i = 0; i < 250; ++i) {
    formats::McbRigidPart link;
    link.name = "link";
    link.dummy = true;
    link.parent = i;
    link.frames = {formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}};
    model.rigid.push_back(link);
  }
  return textBytes(formats::mcbText(model));
}

Seeds mcbSeeds(const demo::DemoFiles& demoFiles) {
  formats::McbPacking packed;
  packed.rigid = packed.morph = true;
  formats::McbModel withNormals = seedCreature();
  withNormals.morph[0].keyNormalDivisor = 100;
  formats::McbPacking uvAlone = packed;
  uvAlone.uvAloneWithKeyNormals = true;
  return {{"binary", formats::mcbBinary(seedCreature())},
          {"binary-packed", formats::mcbBinary(seedCreature(), packed)},
          {"binary-packed-normals", formats::mcbBinary(withNormals, uvAlone)},
          {"text", textBytes(formats::mcbText(seedCreature()))},
          {"demo-elder", demoFiles.at("creature/Elder.MCB")},
          {"repro-long-chain", longChainCreature()}};
}

// "environment.dat" with the target's scene "field01": every effect in a long record, a
// short record, and a size that runs past the file.
Seeds environmentSeeds() {
  formats::EnvironmentEntry every;
  every.name = "field01";
  every.record.effects = 0xF;
  every.record.fogIntensity = 200;
  every.record.fogStart = 100.0f;
  every.record.fogEnd = 900.0f;
  every.record.flareDirection = std::array<std::int8_t, 3>{10, -20, 30};
  every.record.driftAmount = 3;
  every.record.windStrength = 4;
  every.record.windDirection = {127, 0, -64};
  formats::EnvironmentEntry plain;
  plain.name = "field01";
  plain.record.effects = 1;
  formats::EnvironmentEntry other = every;
  other.name = "other";
  formats::EnvironmentEntry overrun = every;
  overrun.sizeOverride = 4000;
  return {{"every-effect", formats::environmentFile({other, every})},
          {"short-record", formats::environmentFile({plain})},
          {"size-past-the-file", formats::environmentFile({overrun})}};
}

// Camera paths: a camera with every track and both parents, and a plain one.
std::string seedCameraPaths() {
  formats::ScCamera full;
  full.positionTrack.keys = {{0, {0, -100, 50}}, {30, {10, -90, 50}}};
  full.fovTrack.keys = {{0, 0.8f}, {30, 0.6f}};
  full.rollTrack.keys = {{0, 0.0f}};
  full.targetTrack.keys = {{0, {0, 0, 0}}, {15, {1, 1, 0}}};
  formats::ScParent parent;
  parent.pivot = {1, 2, 3};
  parent.position.keys = {{0, {0, 0, 0}}};
  parent.rotation.keys = {{0, {0, 0, 1}, 0.5f}};
  full.cameraParent = parent;
  full.targetParent = parent;
  formats::ScCamera plain;
  plain.name = "Camera02";
  return formats::cameraPathText({{full, plain}, std::nullopt});
}

Seeds cameraPathSeeds(const demo::DemoFiles& demoFiles) {
  return {{"two-cameras", textBytes(seedCameraPaths())}, {"demo-field", demoFiles.at("camera/fcamera.sc")}};
}

// Both .res readers take the same input: the demo's two databases and small ones.
Seeds resContainerSeeds(const demo::DemoFiles& demoFiles) {
  formats::RiZiriContent content;
  content.startSets = {{500, {{8, 1, 2}}}};
  formats::ResItemRecord potion;
  potion.name = "potion";
  potion.values[0] = 1;
  potion.values[1] = 8;
  potion.effects = {formats::ResEffect{1, 2, 3, 0, 0, 1, 50, 0, 0, 0}};
  content.items = {potion};
  formats::ResHeroRecord hero;
  hero.head = {"hero", 1, 0};
  hero.attributes = {{1, 100, 0}, {6, 90, 10}};
  hero.unlockTable = {1, 2};
  hero.levels = {{{1, 10, 0}}};
  content.heroes = {hero};
  formats::ResEnemyRecord enemy;
  enemy.head = {"slime", 40, 0};
  enemy.attributes = {{1, 30, 0}};
  enemy.drops = {{1, 1, 8}};
  enemy.pairs = {{{1, 2}}};
  content.enemies = {enemy};
  content.shops = {{1, 0, {{1, 5, 8}}}};
  content.statuses = {{1, {}, {{1, -5, 1}}}};
  content.abilities = {potion};
  formats::ResWriter msoul;
  msoul.plain(1, 2, Bytes(64, 7)).indexed(0x8002, {{1, Bytes(16, 3)}, {2, Bytes(32, 4)}}).integer(28, 5);
  msoul.texts({"first", "second", "third"}).end();
  return {{"demo-riziri", demoFiles.at("resource/RiZiri.res")},
          {"demo-msoul", demoFiles.at("resource/msoul.res")},
          {"riziri", formats::writeRiZiri(content)},
          {"msoul", msoul.build()}};
}

// The "IPOS" block behind the five category sizes the target fills the party with.
Seeds itemPoolSeeds() {
  formats::BinaryWriter block;
  block.bytes("IPOS").i32(100);
  const std::vector<std::vector<std::int32_t>> categories = {{3}, {}, {5, 6}, {}, {9}};
  for (const auto& slots : categories) {
    block.i32(static_cast<std::int32_t>(slots.size()));
    for (const std::int32_t slot : slots) block.i32(slot);
  }
  return {{"five-categories", prefixed({1, 0, 2, 0, 1}, block.data())}};
}

// "GhSys.cfg": the length and the 26-byte block (the target also unpacks the input as a
// block), and the block alone.
Seeds settingsSeeds() {
  formats::BinaryWriter settings;
  settings.bytes("SCFG").i32(0x100).bytes("WSAD").u16(30).u16(40).u16(2000).u8(1).u8(0).f32(2000.0f).u8(2).u8(3);
  formats::BinaryWriter file;
  file.i32(26).bytes(std::string_view(reinterpret_cast<const char*>(settings.data().data()), settings.size()));
  return {{"file", file.data()}, {"block", settings.data()}};
}

// The boss table: the demo's and lines of every kind.
Seeds bossTableSeeds(const demo::DemoFiles& demoFiles) {
  return {{"demo", demoFiles.at("resource/bi.dat")},
          {"lines", textBytes("; bosses\n1 100 101\r\n2 200*3 : AUTO7 ENDGAME\n\n3, 7x3 : auto2\n4 -4 12abc\n")}};
}

// Phrase files behind [flags][index length]: binary (flag 1) and text, GB2312 and Big5 keys.
Seeds phraseSeeds() {
  const std::string gbZhong = "\xD6\xD0", gbWen = "\xCE\xC4", bigZhong = "\xA4\xA4", bigWen = "\xA4\xE5";
  const std::vector<formats::PhraseIndexEntry> index = {{gbZhong, bigZhong, 2, 0, 1}, {gbWen, bigWen, 1, 2, 2}};
  const std::vector<formats::PhraseEntry> phrases = {
      {gbZhong + gbWen, bigZhong + bigWen}, {gbZhong, bigZhong}, {gbWen, bigWen}};
  const auto input = [](std::uint8_t flags, const Bytes& indexBytes, const Bytes& phraseBytes) {
    Bytes bytes = {flags, static_cast<std::uint8_t>(indexBytes.size()), static_cast<std::uint8_t>(indexBytes.size() >> 8)};
    bytes.insert(bytes.end(), indexBytes.begin(), indexBytes.end());
    bytes.insert(bytes.end(), phraseBytes.begin(), phraseBytes.end());
    return bytes;
  };
  return {{"binary-from-gb", input(1, formats::phraseIndexBinary(index), formats::phraseFileBinary(phrases))},
          {"binary-from-big5", input(3, formats::phraseIndexBinary(index), formats::phraseFileBinary(phrases))},
          {"text-from-gb", input(0, formats::phraseIndexText(index), formats::phraseFileText(phrases))}};
}

// The tokenizer's inputs: [repeats][operation seed] then a scene, model or camera-path text.
Seeds textTokenSeeds() {
  return {{"scene", prefixed({1, 7}, textBytes(formats::sbTextScene(seedScene())))},
          {"model", prefixed({3, 200}, textBytes(formats::mcbText(seedCreature())))},
          {"camera-path", prefixed({0, 42}, textBytes(seedCameraPaths()))}};
}

// Toolkit text: [line length][edit capacity] then text with Big5 characters, line breaks
// and a backspace.
Seeds toolkitTextSeeds() {
  const std::string text = "Hello \xA4\xA4\xA4\xE5 world\nsecond line \xA6\x72\xA4\x40 with a long run of words\b!";
  return {{"mixed", prefixed({12, 40}, textBytes(text))}, {"narrow", prefixed({3, 5}, textBytes("\xA4\xA4" "ab\xA4"))}};
}

std::map<std::string, Seeds> gameReaderSeeds() {
  demo::DemoFiles demoFiles;
  demo::AddResourceFiles(demoFiles);
  demo::AddStageFiles(demoFiles);
  demo::AddCreatureFiles(demoFiles);
  return {
      {"text_tokens", textTokenSeeds()},
      {"res_containers", resContainerSeeds(demoFiles)},
      {"item_pool_block", itemPoolSeeds()},
      {"settings_file", settingsSeeds()},
      {"boss_table", bossTableSeeds(demoFiles)},
      {"phrase_files", phraseSeeds()},
      {"mcb_model", mcbSeeds(demoFiles)},
      {"sb_scene_text", sceneSeeds(false, demoFiles)},
      {"sb_scene_binary", sceneSeeds(true, demoFiles)},
      {"environment_dat", environmentSeeds()},
      {"camera_path", cameraPathSeeds(demoFiles)},
      {"toolkit_text", toolkitTextSeeds()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::map<std::string, Seeds> every = allSeeds();
  every.merge(gameScreenSeeds());
  every.merge(battleSeeds());
  every.merge(eventTableSeeds());
  every.merge(battleEnemySeeds());
  every.merge(gameReaderSeeds());
  for (const auto& [target, seeds] : every) {
    std::filesystem::create_directories(root / target);
    for (const auto& [name, bytes] : seeds)
      if (!formats::saveBytes((root / target / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
        return 1;
      }
  }
  return 0;
}
