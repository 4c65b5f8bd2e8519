// Shared pieces of the game data tests: a clean game database around each test, souls and
// item definitions built in a line, and the error boxes a reader shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/data/game_database.h"
#include "platform/message_box.h"

namespace data_test {

// The bytes of a text, as a test writes them into a file.
inline std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

inline void ClearGameDataBase() {
  game::CGameDataBase& database = game::g_gameDataBase;
  database.heroSouls.clear();
  database.enemySouls.clear();
  database.shops.clear();
  database.items.clear();
  database.statuses.clear();
  database.abilities.clear();
  database.party.Clear();
}

// Every test starts and ends with an empty database.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearGameDataBase(); }
  void TearDown() override { ClearGameDataBase(); }
};

template <typename Soul = game::CGDMainManSoul>
Soul SoulWith(std::initializer_list<game::AttributeEntry> attributes) {
  Soul soul;
  soul.attributes = attributes;
  return soul;
}

inline game::GDItemDef ItemDef(int type, int id, std::vector<game::EffectRecord> effects = {}) {
  game::GDItemDef item;
  item.values[0] = id;
  item.values[1] = type;
  item.effects = std::move(effects);
  return item;
}

// A permanent effect of a worn item on its wearer's attribute.
inline game::EffectRecord WornEffect(int attribute, int value, int revert = 1) {
  return game::EffectRecord{.flags = game::kEffectOnUser, .id = attribute, .counter = game::kCounterPermanent,
                            .value = value, .revert = revert};
}

// Collects the texts of the message boxes shown while it lives.
class MessageBoxes {
 public:
  MessageBoxes() {
    platform::setMessageBoxSink([this](const std::string&, const std::string& text) { texts.push_back(text); });
  }
  ~MessageBoxes() { platform::setMessageBoxSink({}); }
  std::vector<std::string> texts;
};

}  // namespace data_test
