#include "game/data/soul_res_reader.h"

#include <optional>

#include "game/components/engine_helpers.h"
#include "game/data/game_database.h"
#include "game/data/level_up.h"
#include "game/data/res_container.h"
#include "game/data/res_window.h"

namespace game {

namespace {

constexpr const char* kSoulResPath = ".\\resource\\RiZiri.res";
constexpr std::size_t kSoulResSections = 7;
constexpr int kHeroAttributeCount = 44;

// Everything the file holds, decoded before any of it reaches the database.
struct SoulResContent {
  std::vector<StartSet> startSets;
  std::vector<GDItemDef> items;
  std::vector<CGDMainManSoul> heroes;
  std::vector<CGDEnemySoul> enemies;
  std::vector<GDShopDef> shops;
  std::vector<GDStatusDef> statuses;
  std::vector<GDAbilityDef> abilities;
};

// Decodes `count` records from the window; false when the count cannot fit in the bytes left
// or a record does not fit in the window's half or the file.
template <typename Record, typename Decode>
bool ReadSoulResSection(ResWindow& window, int count, std::size_t minimumBytes, std::vector<Record>& records,
                        Decode decode) {
  if (count < 0 || static_cast<std::uint64_t>(count) * minimumBytes > window.BytesLeft()) return false;
  for (int i = 0; i < count; ++i) {
    ByteCursor cursor(window.RecordBytes());
    Record record;
    decode(cursor, record);
    if (cursor.Failed()) return false;
    window.Consume(cursor.Position());
    if (window.ReadFailed()) return false;
    records.push_back(std::move(record));
  }
  window.SlideWhenPastHalf();
  return !window.ReadFailed();
}

std::optional<SoulResContent> ReadSoulResFile() {
  auto container = OpenResContainer(kSoulResPath);
  if (!container || container->entries.size() < kSoulResSections) return std::nullopt;
  // The sections follow the table back to back in a fixed order; only the entries' counts
  // are read.
  const std::uint64_t sectionsStart = kResTableOffset + kResEntryBytes * container->entries.size();
  if (std::fseek(container->file.get(), static_cast<long>(sectionsStart), SEEK_SET) != 0) return std::nullopt;
  ResWindow window(container->file.get(), container->fileSize - sectionsStart);
  const auto count = [&](std::size_t section) { return static_cast<int>(container->entries[section].count); };

  SoulResContent content;
  const bool read = ReadSoulResSection(window, count(0), kStartSetMinimumBytes, content.startSets, DecodeStartSet) &&
                    ReadSoulResSection(window, count(1), kItemDefMinimumBytes, content.items, DecodeItemDef) &&
                    ReadSoulResSection(window, count(2), kHeroSoulMinimumBytes, content.heroes, DecodeHeroSoul) &&
                    ReadSoulResSection(window, count(3), kEnemySoulMinimumBytes, content.enemies, DecodeEnemySoul) &&
                    ReadSoulResSection(window, count(4), kShopMinimumBytes, content.shops, DecodeShop) &&
                    ReadSoulResSection(window, count(5), kStatusMinimumBytes, content.statuses, DecodeStatusDef) &&
                    ReadSoulResSection(window, count(6), kItemDefMinimumBytes, content.abilities, DecodeItemDef);
  if (!read) return std::nullopt;
  return content;
}

// The stored level (1 without attribute 1) on a fresh table of 44 attributes, filled, with
// the stored equipment worn in the order of types 6, 1, 2, 3, 4, 5.
void SetUpHero(CGDMainManSoul& hero) {
  const AttributeEntry* storedLevel = hero.FindAttribute(1);
  const int level = storedLevel ? storedLevel->base : 1;
  hero.attributes.assign(kHeroAttributeCount, AttributeEntry{});
  for (int id = 1; id <= kHeroAttributeCount; ++id) hero.attributes[id - 1].id = id;
  RaiseSoulToLevelFull(&hero, level);
  for (const int id : {6, 8, 17}) hero.FillToMaximum(id);
  for (const int type : {6, 1, 2, 3, 4, 5}) {
    const int slot = EquipmentSlot(type);
    const int itemId = hero.equippedIds[slot];
    hero.equippedIds[slot] = 0;
    hero.Equip(type, itemId);
  }
}

}  // namespace

CSoulResReader::CSoulResReader(int startSet) {
  std::optional<SoulResContent> content = ReadSoulResFile();
  if (!content) {
    ReportUnloadableFile(kSoulResPath);
    return;
  }
  CGameDataBase& database = g_gameDataBase;
  database.heroSouls = std::move(content->heroes);
  database.enemySouls = std::move(content->enemies);
  database.shops = std::move(content->shops);
  database.items = std::move(content->items);
  database.statuses = std::move(content->statuses);
  database.abilities = std::move(content->abilities);
  startSets = std::move(content->startSets);
  filledDatabase_ = true;

  if (startSet >= 0 && static_cast<std::size_t>(startSet) < startSets.size()) {
    const StartSet& chosen = startSets[startSet];
    database.party.values[CGDPartyData::kMoney] = chosen.money;
    for (const StartSetItem& item : chosen.items) database.party.ChangeItemCount(item.id, item.count, item.type);
  }
  for (CGDMainManSoul& hero : database.heroSouls) SetUpHero(hero);
}

CSoulResReader::~CSoulResReader() {
  // A refused reader changed nothing, so it has nothing to take back.
  if (!filledDatabase_) return;
  for (CGDMainManSoul& hero : g_gameDataBase.heroSouls) hero.Reset();
  g_gameDataBase.party.Clear();
}

}  // namespace game
