// The game's databases and scripts: "RiZiri.res" (both heroes, the enemies, the items, the
// start sets), "msoul.res" (the scene table with the forest's encounters, the NPC table, the
// events that chain the demo, the screens' texts), the talk script "talk.pt" and the boss
// table "bi.dat".
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_screens.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace demo {

namespace {

using formats::ResInt3;
using formats::ResItemRecord;

// Item types of the database: 1 weapon, 2 armour, 7 a thing kept, 8 medicine. The picture is the item's icon.
ResItemRecord DemoItem(int type, int id, const char* name, const char* description, int price, const char* picture) {
  ResItemRecord item;
  item.name = Big5(name);
  item.character = picture;
  item.description = Big5(description);
  item.values[0] = id;
  item.values[1] = type;
  item.values[3] = price;
  return item;
}

// The other values of an item record the game reads, by their place among its 18. The kind: a
// weapon's, whose skill is the wearer's attribute 20 + kind for kinds 2 to 5 and 21 for any other
// (the first hero's shots train attribute 20 + the weapon's id, so his weapons' kinds are their
// ids); a medicine's use: 1 or 3 is used on the role page's figure, 2 there only while attribute
// 19 is below 20, any kind in battle. A weapon's base value weighs its skill against its
// wearer's attack: its blow is skill x 0.0001 x base + (attack - base) / 10. The first hero's
// weapon also gives what a shot costs of his energy and the skill his shots and song add to his
// attribute 20 + its id (the second hero's blows train nothing). Values 5 and 6, his near and
// middle reach, stay 0: the demo's slimes fight from up close, where a near reach would keep him
// from aiming at them at all.
constexpr int kDemoItemKind = 2, kDemoWeaponBase = 4, kDemoWeaponShotCost = 7, kDemoWeaponSkillStep = 8;

ResItemRecord DemoWeapon(int id, const char* name, const char* description, int price, const char* picture, int base) {
  ResItemRecord weapon = DemoItem(1, id, name, description, price, picture);
  weapon.values[kDemoItemKind] = id;
  weapon.values[kDemoWeaponBase] = base;
  return weapon;
}

// A lasting effect of a worn item on its wearer's attribute, taken back when it is taken off.
formats::ResEffect DemoWornEffect(int attribute, int value) { return {2, 0, attribute, 0, -1, 0, value, 1, 0, 0}; }

// Attribute ids: 1 level, 2 experience, 5/6 life maximum and value, 7/8 energy maximum and
// value, 9 attack, 10 defence, 15 evasion, 16 aim, 17/18 spirit value and maximum.
std::vector<ResInt3> DemoAttributes(int life, int attack, int defence) {
  return {{1, 1, 0},      {2, 0, 0},        {5, life, 0}, {6, life, 0}, {7, 40, 0},   {8, 40, 0},
          {9, attack, 0}, {10, defence, 0}, {15, 10, 0},  {16, 20, 0},  {17, 100, 0}, {18, 100, 0}};
}

// The experience a hero needs to leave a level: 100 for each level he has.
constexpr int kDemoExperiencePerLevel = 100;
// A hero's skill with her sword at her first level: the role page shows it as 20.
constexpr int kDemoWeaponSkill = 2000;
// The items' ids: each hero's sword (the first hero wears weapons 1 to 5, the second 6 to 8),
// the cloth and the herbs.
constexpr int kDemoLongSwordId = 1, kDemoRapierId = 6, kDemoClothId = 1;

// `variant` picks the hero's battle model (1 "m001" for the first hero, 3 "m004" for the second).
// A hero's attributes come from his level table (the stored list gives only his level): each
// level's list holds the values at that level, energy and spirit maximum included, and the
// experience (attribute 3) that takes him to the next one; the game fills life, energy and
// spirit to their maximums. Experience itself is what battles give, never a level's value: a
// level-up adds each listed attribute's rise, so experience in the lists would carry a hero who
// just reached a level straight past the next threshold too. Her skill with her sword
// (attribute 21, the kind of both heroes' swords) is set with her first level, and only her
// blows train it further. She wears `sword` and the cloth.
formats::ResHeroRecord DemoHero(int id, int variant, const char* name, int life, int attack, int energy, int sword) {
  formats::ResHeroRecord hero;
  hero.head = {Big5(name), id, variant};
  hero.attributes = DemoAttributes(life, attack, 8);
  hero.equipment = {0, sword, kDemoClothId, 0, 0, 0};
  for (int level = 1; level <= 3; ++level)
    hero.levels.push_back({{3, kDemoExperiencePerLevel * level, 0}, {5, life + 20 * level, 0}, {7, energy, 0},
                           {9, attack + 3 * level, 0}, {18, 100, 0}, {21, kDemoWeaponSkill, 0}});
  return hero;
}

std::vector<std::uint8_t> RiZiriFile() {
  formats::RiZiriContent content;
  // The long sword's blow weighs more the more skill its wearer has: with the first hero's first
  // skill and attack it is 14 (10 without it), enough that three blows still bring a slime down.
  // The rapier's, with the second hero's, is 12. The cloth guards the body and the arms while it
  // is worn. The herbs heal 40 life wherever they are used.
  ResItemRecord longSword = DemoWeapon(kDemoLongSwordId, "長劍", "一把普通的長劍", 100, kDemoSwordPicture, 40);
  longSword.values[kDemoWeaponShotCost] = 10;
  longSword.values[kDemoWeaponSkillStep] = 100;
  ResItemRecord cloth = DemoItem(2, kDemoClothId, "布衣", "旅人的布衣", 60, kDemoClothPicture);
  cloth.effects = {DemoWornEffect(11, 6), DemoWornEffect(12, 2), DemoWornEffect(13, 2)};
  ResItemRecord herbs = DemoItem(8, kDemoHerbId, "藥草", "恢復少許體力", 10, kDemoHerbPicture);
  herbs.values[kDemoItemKind] = 1;
  herbs.effects = {{1, 0, 6, 0, 0, 0, 40, 0, 0, 0}};
  // The medicine puzzle's prize, a gourd of the mixed medicine: an item of type 7, which is
  // kept and never worn.
  content.items = {longSword, cloth, herbs,
                   DemoWeapon(kDemoRapierId, "細劍", "輕巧的細劍", 120, kDemoRapierPicture, 30),
                   DemoItem(kDemoPuzzlePrizeType, kDemoPuzzlePrizeId, "調和藥", "依藥方調成的藥", 50,
                            kDemoPuzzlePrizePicture)};
  // Start set 0 for hero choice 1, start set 1 for hero choice 2: money, then items. Each holds
  // the sword and the cloth its hero's record has her wear.
  content.startSets = {{200, {{8, kDemoHerbId, 3}, {1, kDemoLongSwordId, 1}, {2, kDemoClothId, 1}}},
                       {300, {{8, kDemoHerbId, 5}, {1, kDemoRapierId, 1}, {2, kDemoClothId, 1}}}};
  // A hero's blow takes its weight from the enemy's life: the slime falls to three.
  // The first hero's energy is enough for his song special (it asks for more than 150).
  content.heroes = {DemoHero(1, 1, kDemoFirstHeroName, 120, 100, 200, kDemoLongSwordId),
                    DemoHero(2, 3, kDemoSecondHeroName, 100, 90, 40, kDemoRapierId)};
  // The first hero's own record, which the elder teaches him once the slime is beaten.
  formats::ResItemRecord song;
  song.name = Big5(kDemoLearnedRecordName);
  song.description = Big5("以歌聲攻擊標記的敵人");
  song.values[0] = kDemoLearnedRecord;
  content.heroes[0].records = {song};
  formats::ResEnemyRecord slime;
  slime.head = {kDemoEnemyModel, kDemoEnemyId, 0};  // the battle loads the model of this name
  // A slime's blow takes about a tenth of a hero's life; the fierce slime's, over a quarter.
  slime.attributes = DemoAttributes(30, 14, 2);
  slime.values = {20, 15, 0, 0};  // money, experience
  slime.drops = {{1, 1, 8}};      // a medicine herb
  formats::ResEnemyRecord fierceSlime = slime;
  fierceSlime.head = {kDemoEnemyModel, kDemoFierceEnemyId, 0};
  fierceSlime.attributes = DemoAttributes(30, 40, 2);
  // The forest's slime is small: one song hit brings it down.
  formats::ResEnemyRecord forestSlime = slime;
  forestSlime.head = {kDemoEnemyModel, kDemoForestEnemyId, 0};
  forestSlime.attributes = DemoAttributes(5, 14, 2);
  content.enemies = {slime, fierceSlime, forestSlime};
  content.shops = {{1, 0, {{1, 10, 8}}}};
  return formats::writeRiZiri(content);
}

// A fixed-size text field of a msoul record.
void PutName(std::vector<std::uint8_t>& record, std::size_t at, const std::string& name, std::size_t width) {
  std::memcpy(&record[at], name.data(), std::min(name.size(), width - 1));
}

// The NPC table: 40-byte entries, the model at byte 12, the actor id at byte 24; the elder's
// first (his scene switch is his entry's number), then the well's.
constexpr int kDemoNpcEntries = 2;
std::vector<std::uint8_t> NpcTable() {
  std::vector<std::uint8_t> table(40 * kDemoNpcEntries, 0);
  PutName(table, 12, kDemoNpcModel, 12);
  PutName(table, 24, kDemoNpcId, 8);
  PutName(table, 40 + 12, kDemoWellModel, 12);
  PutName(table, 40 + 24, kDemoWellId, 8);
  return table;
}

// Event 0: talking to the elder (talk entry "elder", at most once). Once the talk has ended the
// elder leaves the village (his scene switch turned off): a leader within his reach would
// otherwise start him again on every field step, with no event of his left to pass. Then event
// 1, the cut-scene "meet", whose answer chooses: answer 0 starts scripted battle 1, after which,
// when won, flag 1 is set, money given, the party set back at the village entrance and the
// leader taught his song (the message board shows it); answer 1 starts scripted battle 2, the
// fierce slime.
formats::StoryTables DemoStory() {
  using formats::StoryEntry;
  constexpr int kAnswerYes = 2305, kAnswerNo = 2306;
  formats::StoryTables story;
  story.events = {{kDemoTalkName,
                   {StoryEntry::of(1, 1)},
                   {StoryEntry::of(17, kDemoNpcSwitch, 0), StoryEntry::of(6, 1)}},
                  {kDemoCutscene,
                   {},
                   {StoryEntry::of(9, kAnswerYes), StoryEntry::of(12, 0, 1), StoryEntry::of(14), StoryEntry::of(3, 1),
                    StoryEntry::of(4, 50), StoryEntry::of(15, 0, kDemoNpcEntryPoint),
                    StoryEntry::of(10, kDemoLearnedRecord), StoryEntry::of(9, kAnswerNo), StoryEntry::of(12, 0, 2)}}};
  return story;
}

// The field stages start their event and object-event numbers at 0, so the elder (object 1)
// has object-event number 1: his range holds event 0. The battle stage has no events. Each
// scene's display name is what the banner shows on entering it and the save list as its place.
std::vector<formats::StoryScene> DemoScenes() {
  return {{"A004", 0, 0, 0, 0, Big5("村莊")}, {"A013", 0, 0, 0, 0, Big5("森林")}, {"B001", 0, 0, 0, 0, Big5("戰場")}};
}
const std::vector<formats::StoryObjectEvents> kDemoObjectEvents = {{0, 0}, {0, 1}};

// The field stages fight on the battle stage (scene entry 3). In the village no step leads to
// a random encounter (rate 0): its battles are the story's. In the forest a lone forest slime
// comes out once the party has walked a while (every roll succeeds, and the count factor
// draws one enemy).
std::vector<formats::StorySceneEncounters> DemoEncounters() {
  formats::StorySceneEncounters village;
  village.enemyIds = {static_cast<std::int16_t>(kDemoEnemyId)};
  village.battleStages = {3, 0};
  village.stepThreshold = 100;
  village.rate = 0;
  village.countFactor = 1;
  formats::StorySceneEncounters forest = village;
  forest.enemyIds = {static_cast<std::int16_t>(kDemoForestEnemyId)};
  forest.stepThreshold = kDemoForestEncounterSteps;
  forest.rate = 100;
  return {village, forest};
}

// The main window's band shows a title and a line for what the mouse is over: its tabs and
// fourth button, the role page's equipment places and sort button, the system page's buttons;
// the trade window likewise for its three buttons. Text 51 is the money's unit after a price
// or a sum. Each title fits the band's 156 pixels and each line its 440, at 14 pixels a glyph.
struct DemoHint {
  int title;
  const char* titleText;
  const char* lineText;
};
const DemoHint kDemoHints[] = {
    {52, "角色", "查看物品、裝備與主角的能力"},
    {54, "事件", "回顧旅途中記下的事件"},
    {56, "系統", "調整音量與按鍵，儲存或離開遊戲"},
    {58, "離開", "回到遊戲；拖著物品時交出該物品"},
    {60, "離開遊戲", "結束這次遊戲，回到標題畫面"},
    {62, "武器", "裝備中的武器，拖曳物品即可更換"},
    {64, "防具", "裝備中的防具，拖曳物品即可更換"},
    {66, "飾品", "裝備中的飾品，拖曳物品即可更換"},
    {68, "整理", "將物品依種類排列整齊"},
    {70, "確定", "依籃中的物品完成買賣"},
    {72, "取消", "取消這次的買賣"},
    {74, "離開", "離開商店"},
    {76, "預設值", "將設定恢復為預設值"},
    {78, "儲存進度", "將目前的進度存入記錄"},
};
constexpr int kDemoMoneyUnitText = 51;

// The system page's names of the keys that are neither letters nor digits, by their texts; each
// fits its label, four glyphs of 16 pixels. The number pad's digits follow from their first.
struct DemoKeyName {
  int text;
  const char* name;
};
const DemoKeyName kDemoKeyNames[] = {
    {81, "上"},       {82, "下"},       {83, "左"},       {84, "右"},       {85, "換檔鍵"},   {86, "控制鍵"},
    {87, "替代鍵"},   {88, "空白鍵"},   {90, "退格鍵"},   {92, "插入鍵"},   {93, "刪除鍵"},   {94, "起始鍵"},
    {95, "結尾鍵"},   {96, "上頁鍵"},   {97, "下頁鍵"},   {98, "重音符"},   {99, "減號"},     {100, "等號"},
    {101, "左方括號"}, {102, "右方括號"}, {103, "分號"},   {104, "單引號"},   {105, "逗號"},   {106, "句點"},
    {107, "斜線"},     {108, "反斜線"},   {119, "數字鍵."}, {120, "數字鍵+"}, {121, "數字鍵-"}, {122, "數字鍵*"},
    {123, "數字鍵/"}};
constexpr int kDemoNumberPadZeroText = 109;  // to 118 for 9

// The count an item sold without limit shows (one glyph of 12 pixels), the item notice's word
// before a sum of money, the record list's row for a new record and the word of the name a new
// record is offered, before its number.
constexpr int kDemoUnlimitedText = 80, kDemoMoneyText = 124, kDemoNewRecordText = 125, kDemoRecordNameText = 126;
// The name a line the player speaks shows in talks, by the leader kind: the first hero's (kinds 1,
// 2, 5, 6 and 9), the second hero's (3 and 4), and the stranger's who leads as kind 7 or 8.
struct DemoPlayerName {
  int text;
  const char* name;
};
const DemoPlayerName kDemoPlayerNames[] = {{127, kDemoFirstHeroName}, {128, kDemoSecondHeroName}, {129, "無名"}};
constexpr int kDemoTextCount = 130;  // texts 0 to 129

// The numbered texts: the interface's face (0 and 1), the title's buttons (2 to 4), the message
// board's word before a learned record's name (16), the money's unit, the hints, the key names,
// the item notice's and the record window's words and the names the player's lines show.
std::vector<std::string> DemoTexts() {
  std::vector<std::string> texts = {Big5("新細明體"), Big5("新細明體"), Big5("開始"), Big5("繼續"), Big5("離開")};
  texts.resize(kDemoTextCount);
  texts[kDemoLearnedText] = Big5("習得");
  texts[kDemoMoneyUnitText] = Big5("兩");
  for (const DemoHint& hint : kDemoHints) {
    texts[static_cast<std::size_t>(hint.title)] = Big5(hint.titleText);
    texts[static_cast<std::size_t>(hint.title) + 1] = Big5(hint.lineText);
  }
  for (const DemoKeyName& key : kDemoKeyNames) texts[static_cast<std::size_t>(key.text)] = Big5(key.name);
  for (int digit = 0; digit <= 9; ++digit)
    texts[static_cast<std::size_t>(kDemoNumberPadZeroText + digit)] = Big5("數字鍵") + static_cast<char>('0' + digit);
  texts[kDemoUnlimitedText] = Big5("∞");
  texts[kDemoMoneyText] = Big5("金錢");
  texts[kDemoNewRecordText] = Big5("新的記錄");
  texts[kDemoRecordNameText] = Big5("進度");
  for (const DemoPlayerName& player : kDemoPlayerNames) texts[static_cast<std::size_t>(player.text)] = Big5(player.name);
  return texts;
}

std::vector<std::uint8_t> MsoulFile() {
  const std::vector<formats::StoryScene> scenes = DemoScenes();
  formats::ResWriter writer;
  formats::addStoryTables(writer, DemoStory(), scenes, DemoEncounters());
  formats::addObjectEventTable(writer, kDemoObjectEvents);
  writer.plain(22, kDemoNpcEntries, NpcTable()).plain(25, static_cast<std::int16_t>(scenes.size()), formats::storySceneBytes(scenes));
  writer.texts(DemoTexts());
  return writer.end().build();
}

// The elder asks whether the hero will help; the answer is kept in "helped". A hero who says no
// answers in his own words: the line names no speaker, so the player speaks it, under the name
// of the leader. The lines stand in a dark, half-transparent box, which keeps them readable
// over the field.
std::string TalkScript() {
  return "<define>\n"
         "int helped = 0\n"
         "opaque = 0.6\n"
         "bgcolor = 16 24 48\n"
         "</define>\n"
         "<talk aname=\"" +
         std::string(kDemoTalkName) +
         "\">\n"
         "  <li speaker=\"" +
         Big5("村長") + "\" audio=\"" + kDemoVoice + "\">" + Big5("旅人，你好。森林裡出現了怪物。") +
         "</li>\n"
         "  <li speaker=\"" +
         Big5("村長") + "\">" + Big5("要幫忙嗎？") +
         "\n"
         "    <ol>\n"
         "      <li script=\"helped = 1\">" +
         Big5("是") +
         "</li>\n"
         "      <li script=\"helped = 2\">" +
         Big5("否") +
         "</li>\n"
         "    </ol>\n"
         "  </li>\n"
         "  <li speaker=\"" +
         Big5("村長") + "\" if=\"helped == 1\">" + Big5("謝謝，小心。") +
         "</li>\n"
         "  <li if=\"helped == 2\">" +
         Big5("抱歉，我還得想一想。") +
         "</li>\n"
         "</talk>\n";
}

}  // namespace

void AddResourceFiles(DemoFiles& files) {
  files["resource/RiZiri.res"] = RiZiriFile();
  files["resource/msoul.res"] = MsoulFile();
  files["resource/talk.pt"] = DemoTextBytes(TalkScript());
  // The story's battles: 1 the slime, lost or run from, plays the cut-scene "meet" again (event
  // 2 of the scene, record 1), whose question offers the fight once more; 2 the fierce slime,
  // whose loss ends the game.
  files["resource/bi.dat"] = DemoTextBytes("1, " + std::to_string(kDemoEnemyId) + " : AUTO2\n2, " +
                                           std::to_string(kDemoFierceEnemyId) + " : ENDGAME\n");
}

}  // namespace demo
