// Tests of the game's screens: the toolkit on the headless engine (interface_fixture.h) with a
// game object built over "msoul.res" and "RiZiri.res" written by the project's writers: numbered
// texts "T<n>", a scene table, event notes, recipes, a few items, two heroes and a shop.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/system_config.h"
#include "game/flow/game_object.h"
#include "game/interface/am_button.h"
#include "game/interface/am_text.h"
#include "game/interface/game_ui_controller.h"
#include "interface_fixture.h"
#include "platform/message_box.h"
#include "tools/formats/binary_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace screen_test {

constexpr int kTextCount = 130;

inline std::string TextOf(int n) { return "T" + std::to_string(n); }

inline void PutI32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}
inline void PutI16(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A 120-byte scene record: its name, and the int32 at byte 24.
inline std::vector<std::uint8_t> SceneRecordBytes(const std::string& name, std::int32_t value) {
  std::vector<std::uint8_t> record(120, 0);
  std::memcpy(record.data(), name.data(), std::min<std::size_t>(name.size(), 23));
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(24 + i)] = static_cast<std::uint8_t>(value >> (8 * i));
  return record;
}

struct NoteEntry {
  std::string text;
  int shownFlag, readFlag;
};

// The note table (section 35) and text block (section 36) of notes.
inline void AddNotes(formats::ResWriter& writer, const std::vector<NoteEntry>& notes) {
  std::vector<std::uint8_t> table, text;
  for (const NoteEntry& note : notes) {
    text.insert(text.end(), note.text.begin(), note.text.end());
    PutI16(table, static_cast<int>(text.size()));
    PutI16(table, note.shownFlag);
    PutI16(table, note.readFlag);
  }
  writer.plain(35, static_cast<std::int16_t>(notes.size()), table);
  writer.plain(36, 0, text);
}

// A recipe (section 37): four (type, id) entries; unused entries are (0, 0).
struct RecipeEntry {
  std::array<std::array<int, 2>, 4> entries;
};
inline void AddRecipes(formats::ResWriter& writer, const std::vector<RecipeEntry>& recipes) {
  std::vector<std::uint8_t> bytes;
  for (const RecipeEntry& recipe : recipes) {
    for (const auto& entry : recipe.entries) PutI32(bytes, entry[0]);
    for (int i = 0; i < 4; ++i) PutI32(bytes, 0);
    for (const auto& entry : recipe.entries) PutI32(bytes, entry[1]);
    for (int i = 0; i < 4; ++i) PutI32(bytes, 0);
  }
  writer.plain(37, static_cast<std::int16_t>(recipes.size()), bytes);
}

inline formats::ResItemRecord Item(int type, int id, int price, const std::string& name, int kind = 0) {
  formats::ResItemRecord item;
  item.name = name;
  item.character = "item" + std::to_string(type) + "_" + std::to_string(id);
  item.description = name + " description";
  item.values[0] = id;
  item.values[1] = type;
  item.values[2] = kind;  // a consumable's use, a weapon's kind
  item.values[3] = price;
  return item;
}

class ScreenTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    platform::setMessageBoxSink([this](const std::string&, const std::string& text) { boxes.push_back(text); });
    formats::ResWriter msoul;
    std::vector<std::string> texts;
    for (int n = 0; n < kTextCount; ++n) texts.push_back(n == 50 ? "" : TextOf(n));
    msoul.texts(texts);
    std::vector<std::uint8_t> scenes = SceneRecordBytes("Harbour", 1);
    const std::vector<std::uint8_t> second = SceneRecordBytes("Forest", 2);
    scenes.insert(scenes.end(), second.begin(), second.end());
    msoul.plain(25, 2, scenes);
    // The scene table a save names its stage by: the game writes only a slot its load takes.
    formats::addStoryTables(msoul, {}, {{"H001", 0, 0, 0, 0}, {"F001", 0, 0, 0, 0}});
    AddNotes(msoul, notes);
    AddRecipes(msoul, recipes);
    folder.write("resource/msoul.res", msoul.end().build());
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content()));
    gameMain.emplace();
    gameMain->sceneNumber = 1;  // the party in the harbour
    game::g_gameDataBase.party.members = {1};
    gameMain->itemPool->RebuildSlots();
  }
  void TearDown() override {
    gameMain.reset();
    platform::setMessageBoxSink({});
    ToolkitTest::TearDown();
  }

  // The database of every test: items, two heroes and one shop; start set 0 gives 100 money and
  // 4 potions (8, 1) and a sword (1, 1).
  virtual formats::RiZiriContent content() const {
    formats::RiZiriContent data;
    data.startSets = {{100, {{8, 1, 4}, {1, 1, 1}}}};
    data.items = {Item(8, 1, 30, "Potion", 1), Item(8, 2, 15, "Herb", 2), Item(1, 1, 200, "Sword"),
                  Item(1, 6, 200, "Staff"), Item(3, 5, 50, "Ring"), Item(7, 291, 0, "Seal"),
                  Item(7, 292, 0, "Broken seal"), Item(7, 89, 0, "Oil"), Item(2, 3, 80, "Coat"),
                  Item(2, 4, 90, "Cloak")};
    formats::ResHeroRecord hero;
    hero.head.name = "Aldric";
    hero.head.id = 1;
    hero.head.value = 2;  // the leader kind he leads as
    hero.attributes = {{1, 3, 0}};
    formats::ResHeroRecord second = hero;
    second.head.name = "Brena";
    second.head.id = 2;
    second.head.value = 3;
    data.heroes = {hero, second};
    formats::ResShopRecord shop;
    shop.id = 7;
    shop.goods = {{1, 0, 8}, {2, 1, 8}, {5, 1, 3}};  // potions unlimited, herb and ring once only
    data.shops = {shop};
    return data;
  }

  // Presses and releases the left button at the centre of an object.
  void ClickOn(const game::CAmObject* object) {
    const game::AmRect rect = object->GetScreenRect();
    click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  void HoverOn(const game::CAmObject* object) {
    const game::AmRect rect = object->GetScreenRect();
    moveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }

  std::vector<NoteEntry> notes;
  std::vector<RecipeEntry> recipes;
  std::vector<std::string> boxes;
  std::optional<game::CGameMain> gameMain;
};

// With the interface controller built over the game object and settings of their own.
class ControllerScreenTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    settings.emplace(nullptr);
    game::GameUICreate(&game::g_gameDataBase, gameMain->msoulResource.get(), gameMain->itemPool.get(), nullptr,
                       &*settings);
  }
  void TearDown() override {
    game::GameUIDestroy();
    settings.reset();
    ScreenTest::TearDown();
  }
  // One frame through the controller.
  int Step() {
    platform::advanceManualClock(kCountsPerSecond / 30);
    return game::GameUIUpdate(1);
  }
  template <typename Window>
  Window* Top() {
    return dynamic_cast<Window*>(game::AmGetTopWindow());
  }
  void ConfirmTop() {
    Step();
    auto* dialog = Top<game::CAmDlg>();
    ASSERT_NE(dialog, nullptr);
    ClickOn(dialog->FirstButton());
  }

  std::optional<game::CSystemConfig> settings;
};

}  // namespace screen_test
