/*
 * Tests the save file's section table and the codecs behind it. BuildSaveFile lays a table of
 * eleven 12-byte entries before the sections. VisitSaveSections walks that table back, keeping
 * within the file's bounds and the summary's section count. The party and hero-soul codecs turn
 * records into section bytes and back. A second group builds a whole slot from SaveSlotSources
 * with BuildSaveSlot and reads it with ParseSaveSlot, which refuses the slot whole when any
 * section is damaged or exceeds the bounds its three numbers give. The super-save header's keyed
 * bytes and their case-blind comparison are checked too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/components/byte_cursor.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_party_sections.h"
#include "game/flow/save_run_counts.h"
#include "game/flow/save_slot_content.h"
#include "tools/formats/save_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A summary whose only set field is the section count, the number of sections a visit reads, the
// summary included.
Bytes SummaryWithSectionCount(std::int16_t sections) {
  formats::SaveSummarySpec summary;
  summary.sectionCount = sections;
  return formats::buildSaveSummary(summary);
}

// Only type and bytes are given; the other fields stay at their defaults, which later tests
// override one at a time to damage an entry.
formats::SaveSectionSpec Section(std::int16_t type, Bytes bytes) { return {.type = type, .bytes = std::move(bytes)}; }

// Fills every list a soul's save carries, with the sword in equipment slot 1 only. The decoder
// must therefore bring slot 0 back empty and keep nested records such as the sword's poison
// effect.
game::CGDMainManSoul RichHeroSoul(int id) {
  game::CGDMainManSoul soul;
  soul.id = id;
  soul.headValue = 77;
  soul.attributes = {{1, 12, 3}, {6, 140, -20}};
  game::EffectRecord poison;
  poison.kind = 1;
  poison.id = 4;
  poison.counter = 9;
  poison.applied = -5;
  soul.statuses = {poison};
  soul.statusEffects[3] = {poison, poison};
  soul.guardMap[7] = {{7, 1, 1}};
  soul.guardMap[2] = {{2, 0, 0}, {2, 5, 0}};
  game::GDItemDef sword;
  std::strcpy(sword.name.data(), "Sword");
  sword.values[0] = 31;
  sword.values[1] = 1;
  sword.effects = {poison};
  soul.equipment[1] = sword;
  soul.equippedIds[1] = 31;
  soul.unlocked = {2, 5};
  soul.progress = {{40, 3, 10}};
  soul.abilities = {sword};
  return soul;
}

// Compares what the save keeps. Some checks look at b alone against the values RichHeroSoul set,
// such as the sword's name and its single effect.
void ExpectSameSavedState(const game::CGDMainManSoul& a, const game::CGDMainManSoul& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.headValue, b.headValue);
  ASSERT_EQ(a.attributes.size(), b.attributes.size());
  for (std::size_t i = 0; i < a.attributes.size(); ++i) {
    EXPECT_EQ(a.attributes[i].base, b.attributes[i].base);
    EXPECT_EQ(a.attributes[i].bonus, b.attributes[i].bonus);
  }
  ASSERT_EQ(a.statuses.size(), b.statuses.size());
  EXPECT_EQ(a.statuses.front().applied, b.statuses.front().applied);
  EXPECT_EQ(a.statusEffects[3].size(), b.statusEffects[3].size());
  ASSERT_EQ(a.guardMap.size(), b.guardMap.size());
  EXPECT_EQ(a.guardMap.at(2).size(), b.guardMap.at(2).size());
  EXPECT_EQ(a.guardMap.at(2)[1].value, b.guardMap.at(2)[1].value);
  EXPECT_EQ(a.equippedIds, b.equippedIds);
  ASSERT_TRUE(b.equipment[1].has_value());
  EXPECT_STREQ(b.equipment[1]->name.data(), "Sword");
  EXPECT_EQ(b.equipment[1]->effects.size(), 1u);
  EXPECT_FALSE(b.equipment[0].has_value());
  EXPECT_EQ(a.unlocked, b.unlocked);
  ASSERT_EQ(b.progress.size(), 1u);
  EXPECT_EQ(b.progress[0].maximum, 10);
  ASSERT_EQ(b.abilities.size(), 1u);
  EXPECT_EQ(b.abilities.front().values[0], 31);
}

TEST(SaveFileFormat, SectionsFollowTheTableWithAbsoluteOffsets) {
  game::CGDPartyData party;
  party.values[4] = 1234;
  party.members = {3, 1};
  party.categories[2] = {{5, 2, 6}};
  // party.values[4] is what Money() reads back, so 1234 must survive the round trip.
  const std::vector<game::SaveSectionBlock> blocks = {
      game::SaveSectionBlock::Single(game::kSaveSummarySection, SummaryWithSectionCount(11)),
      game::SaveSectionBlock::Single(game::kSavePartySection, game::EncodePartySection(party))};
  const Bytes file = game::BuildSaveFile(blocks, game::kSlotSectionCount);

  // Entry 0 is the summary: type 1, then the 16-bit values 100, 1 and 100, then the absolute
  // offset 132, just past the eleven 12-byte entries.
  game::ByteCursor entry0(file);
  EXPECT_EQ(entry0.I16(), 1);
  EXPECT_EQ(entry0.U16(), 100);
  EXPECT_EQ(entry0.I16(), 1);
  EXPECT_EQ(entry0.U16(), 100);
  EXPECT_EQ(entry0.I32(), 132);
  // Entry 1 starts 12 bytes on; after its type, six bytes are skipped to reach its offset, 132 +
  // 100 = 232.
  EXPECT_EQ(entry0.I16(), game::kSavePartySection);
  entry0.Skip(6);
  EXPECT_EQ(entry0.I32(), 232);  // the party follows the summary
  const auto visit = game::VisitSaveSections(file, game::kSlotSectionCount);
  ASSERT_TRUE(visit);
  ASSERT_EQ(visit->sections.size(), 2u);  // the empty entries are absent
  EXPECT_FALSE(visit->leftListedSections);
  // sections[1] is the party, decoded from the bytes the visit sliced at offset 232.
  const auto restored = game::DecodePartySection(visit->sections[1].bytes);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->Money(), 1234);
  EXPECT_EQ(restored->members, party.members);
  ASSERT_EQ(restored->categories[2].size(), 1u);
  // The category record's third field, 6, comes back as its type.
  EXPECT_EQ(restored->categories[2][0].type, 6);
}

TEST(SaveFileFormat, HeroSoulsComeBackWithEveryListEvenPastSixteenBits) {
  std::vector<game::CGDMainManSoul> souls = {RichHeroSoul(1), RichHeroSoul(2)};
  // Enough acquired abilities to carry the section past 65,535 bytes.
  souls[1].abilities.resize(240, souls[1].abilities.front());
  // The 240 copied abilities push the encoded souls past 65,535 bytes, beyond what any 16-bit
  // field of the entry can hold.
  const Bytes soulBytes = game::EncodeHeroSouls(souls);
  ASSERT_GT(soulBytes.size(), 65535u);

  // The soul block carries a count of 2, the number of souls, which reaches the decoder again
  // through entry.count.
  const Bytes file = game::BuildSaveFile(
      std::vector<game::SaveSectionBlock>{
          game::SaveSectionBlock::Single(game::kSaveSummarySection, SummaryWithSectionCount(3)),
          game::SaveSectionBlock::Single(game::kSaveHeroSouls, soulBytes, 2),
          game::SaveSectionBlock::Single(game::kSaveFlagsAndSwitches, Bytes(320, 0xA5))},
      game::kSlotSectionCount);
  const auto visit = game::VisitSaveSections(file, game::kSlotSectionCount);
  ASSERT_TRUE(visit);
  ASSERT_EQ(visit->sections.size(), 3u);
  const std::vector<game::SaveFileSection>& sections = visit->sections;
  // The whole soul section comes back despite its size.
  EXPECT_EQ(sections[1].bytes.size(), soulBytes.size());
  const auto decoded = game::DecodeHeroSouls(sections[1].bytes, sections[1].entry.count);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 2u);
  ExpectSameSavedState(souls[0], (*decoded)[0]);
  EXPECT_EQ((*decoded)[1].abilities.size(), 240u);

  // RestoreHeroSoul copies the saved state into a soul already built, here one whose unlockTable
  // is set beforehand.
  game::CGDMainManSoul target;
  target.unlockTable = {0x10002};
  game::RestoreHeroSoul(target, (*decoded)[0]);
  EXPECT_EQ(target.unlockTable, std::vector<std::int32_t>{0x10002});  // read from the resource, not the save
  EXPECT_EQ(target.attributes.size(), 2u);
}

TEST(SaveFileFormat, DamagedSoulAndPartySectionsAreRefused) {
  const std::vector<game::CGDMainManSoul> souls = {RichHeroSoul(1)};
  const Bytes soulBytes = game::EncodeHeroSouls(souls);
  // Every prefix of the encoded soul, down to the empty one, must be refused rather than read
  // short.
  for (std::size_t cut = 0; cut < soulBytes.size(); ++cut)
    ASSERT_FALSE(game::DecodeHeroSouls(std::span(soulBytes).first(cut), 1)) << cut;
  // A count other than the souls present is refused: 2 asks for a second soul past the end, and −1
  // and 30000 fail as well.
  EXPECT_FALSE(game::DecodeHeroSouls(soulBytes, 2));
  EXPECT_FALSE(game::DecodeHeroSouls(soulBytes, -1));
  EXPECT_FALSE(game::DecodeHeroSouls(soulBytes, 30000));

  // Bytes 8 and 9 set to 0xFFFF read as an attribute count of −1, and the soul is refused.
  Bytes negativeCount = soulBytes;
  negativeCount[8] = 0xFF;  // the attribute count
  negativeCount[9] = 0xFF;
  EXPECT_FALSE(game::DecodeHeroSouls(negativeCount, 1));

  // An empty party record encodes and decodes, but the same bytes one short fail.
  const Bytes party = game::EncodePartySection(game::CGDPartyData{});
  EXPECT_TRUE(game::DecodePartySection(party));
  EXPECT_FALSE(game::DecodePartySection(std::span(party).first(party.size() - 1)));
}

// The visit takes as many entries as the summary counts, once it has read it, and tells whether
// the table lists sections past them; an entry of element size 0 lists none.
TEST(SaveFileFormat, TheVisitFollowsTheSummarysSectionCount) {
  // 320 bytes: the 64 story-flag bytes and the 256 switch bytes, as the slot fixture below splits
  // them.
  const Bytes flags(320, 1);
  // Builds a file of summary, flags and event state, cutting the summary to summaryLength and
  // giving the event-state entry the element size lastElementSize.
  auto visitOf = [&](std::int16_t count, int summaryLength, std::uint16_t lastElementSize) {
    Bytes summary = SummaryWithSectionCount(count);
    summary.resize(static_cast<std::size_t>(summaryLength));
    return game::VisitSaveSections(
        formats::buildSaveFile({Section(game::kSaveSummarySection, summary), Section(game::kSaveFlagsAndSwitches, flags),
                                {.type = game::kSaveEventState, .bytes = Bytes(16, 2), .elementSize = lastElementSize}},
                               game::kSlotSectionCount),
        game::kSlotSectionCount);
  };
  // Traced cases: count 3 visits all three sections. Count 2 stops before the event state and
  // reports it left listed, unless element size 0 makes it list nothing. Counts 0 and −4 still
  // visit the summary alone. 200 is capped at the three present. A 99-byte summary is too short to
  // read the count, so only it is visited and the rest stay listed.
  struct Case {
    std::int16_t count;
    int summaryLength;
    std::uint16_t lastElementSize;
    std::size_t visited;
    bool leftListed;
  } cases[] = {{3, 100, 16, 3, false}, {2, 100, 16, 2, true},  {2, 100, 0, 2, false},   {0, 100, 16, 1, true},
               {-4, 100, 16, 1, true}, {200, 100, 16, 3, false}, {3, 99, 16, 1, true}, {3, 100, 0, 2, false}};
  for (const Case& c : cases) {
    const auto visit = visitOf(c.count, c.summaryLength, c.lastElementSize);
    const std::string label = std::to_string(c.count) + " " + std::to_string(c.summaryLength) + " " +
                              std::to_string(c.lastElementSize);
    ASSERT_TRUE(visit) << label;
    EXPECT_EQ(visit->sections.size(), c.visited) << label;
    EXPECT_EQ(visit->leftListedSections, c.leftListed) << label;
  }
}

TEST(SaveFileFormat, SectionsOutsideTheFileAreRefused) {
  const Bytes summary = SummaryWithSectionCount(2);
  auto visit = [](const std::vector<formats::SaveSectionSpec>& sections) {
    return game::VisitSaveSections(formats::buildSaveFile(sections, game::kSlotSectionCount), game::kSlotSectionCount);
  };
  // Every case below spoils one entry of this otherwise valid two-section file.
  const auto head = Section(game::kSaveSummarySection, summary);
  const auto state = Section(game::kSaveEventState, Bytes(16));
  EXPECT_TRUE(visit({head, state}));
  // A length of 17 claims one byte more than the 16 written.
  EXPECT_FALSE(visit({head, {.type = game::kSaveEventState, .bytes = Bytes(16), .length = 17}}));
  EXPECT_FALSE(visit({{.type = game::kSaveSummarySection, .bytes = summary, .offset = 100}}));  // into the table
  // Offsets past the end (1 << 20) or before the start (−8) are refused.
  EXPECT_FALSE(visit({head, {.type = game::kSaveEventState, .bytes = Bytes(16), .offset = 1 << 20}}));
  EXPECT_FALSE(visit({head, {.type = game::kSaveEventState, .bytes = Bytes(16), .offset = -8}}));
  // A soul section whose length disagrees with the offsets around it.
  EXPECT_FALSE(visit({head, {.type = game::kSaveHeroSouls, .bytes = Bytes(40), .count = 0, .length = 39}}));
  // 131 bytes cannot hold the 132-byte table of eleven entries.
  EXPECT_FALSE(game::VisitSaveSections(Bytes(131), game::kSlotSectionCount));

  // Any prefix of a valid file is refused, wherever the cut lands.
  const Bytes whole = formats::buildSaveFile({head, state}, game::kSlotSectionCount);
  for (std::size_t cut = 0; cut < whole.size(); ++cut)
    ASSERT_FALSE(game::VisitSaveSections(std::span(whole).first(cut), game::kSlotSectionCount)) << cut;
}

TEST(SaveFileFormat, TheSuperSaveHeaderIsKeyedAndComparedIgnoringCase) {
  // The 30-byte header ends in a zero. Each of the other 29 bytes is a plain character plus a key
  // byte, the nine-byte key repeating, so byte 9 adds the key's first byte again.
  const Bytes header = game::ScrambleSuperSaveHeader();
  ASSERT_EQ(header.size(), 30u);
  EXPECT_EQ(header.back(), 0);
  EXPECT_EQ(header[0], static_cast<std::uint8_t>('V' + 'F'));
  EXPECT_EQ(header[9], static_cast<std::uint8_t>(' ' + 'F'));  // the key starts over
  EXPECT_TRUE(game::IsSuperSaveHeader(header));

  Bytes upper = header;
  // Removes the key from each byte, upper-cases the character and adds the key back; the result
  // must still match, so the comparison ignores case.
  for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
    const auto key = static_cast<std::uint8_t>(std::string_view("FinalRoad")[i % 9]);
    const auto plain = static_cast<char>(static_cast<std::uint8_t>(upper[i] - key));
    upper[i] = static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(plain)) + key);
  }
  EXPECT_TRUE(game::IsSuperSaveHeader(upper));
  Bytes other = header;
  // Changing one byte's plain character is refused.
  other[3] += 1;
  EXPECT_FALSE(game::IsSuperSaveHeader(other));
  // A 10-byte prefix is refused.
  EXPECT_FALSE(game::IsSuperSaveHeader(std::span(header).first(10)));
}

}  // namespace

namespace {

// A slot of every section, built the way the game object writes one.
struct SlotFixture {
  // Builds every section's source the way the game object writes a slot, setting single bytes such
  // as flags[3] so that a misplaced section shows.
  SlotFixture() {
    // The summary buffer is zeroed, then the built summary is copied to its front.
    summary.fill(0);
    const Bytes head = formats::buildSaveSummary({.sceneIndex = 2, .ticks = 900, .money = 55, .position = {1, 2, 3}});
    std::copy(head.begin(), head.end(), summary.begin());
    party.members = {1, 2};
    party.values[4] = 55;
    souls = {RichHeroSoul(1)};
    flags.fill(0);
    flags[3] = 0x10;
    switchBits.fill(0);
    // The highest bit of the last switch byte, so a switch section cut short loses it.
    switchBits[255] = 0x80;
    // One run count per event from the first event, 1; these three counts are why ParseSaveSlot is
    // given 3 events below.
    runCounts = {4, 0, 9};
    const game::SceneStateEntry entry{5, 0, 1, 2};
    // Two entries stored for scene 2, the scene the summary names.
    sceneStates.Save(2, std::vector<game::SceneStateEntry>{entry, entry});
    lists.pending = {{201, 1}};
    lists.objects = {game::SceneObjectRecord{7}};
    switchLists = game::EncodeSwitchLists(lists, false);
  }
  // Points at the fixture's own arrays, so the sources are valid only while the fixture lives.
  game::SaveSlotSources Sources() const {
    game::SaveSlotSources sources;
    sources.storyFlags = &flags;
    sources.switchBits = &switchBits;
    sources.summary = &summary;
    sources.party = &party;
    sources.souls = souls;
    sources.firstEvent = 1;
    sources.runCounts = runCounts;
    sources.sceneStates = &sceneStates;
    sources.eventState = eventState;
    sources.itemPool = itemPool;
    sources.switchLists = switchLists;
    sources.talkData = talkData;
    sources.shopList = shopList;
    return sources;
  }

  game::SaveSummaryBytes summary;
  game::CGDPartyData party;
  std::vector<game::CGDMainManSoul> souls;
  std::array<std::uint8_t, 64> flags;
  std::array<std::uint8_t, 256> switchBits;
  Bytes runCounts;
  game::SceneStateStore sceneStates;
  game::SwitchLists lists;
  // Opaque bytes; the tests only check that the slot carries them back unchanged.
  Bytes eventState = Bytes(16, 3), itemPool = {8, 0, 0, 0, 'I', 'P', 'O', 'S', 100, 0, 0, 0};
  Bytes switchLists, talkData = {'T', 'a', 'l', 'k'}, shopList = {0, 0, 0, 0};
};

TEST(SaveSlotContent, EverySectionComesBackInTheFileOrder) {
  const SlotFixture fixture;
  const Bytes file = game::BuildSaveSlot(fixture.Sources());
  game::ByteCursor table(file);
  // The table lists types in file order, with type 11 fifth, ahead of 6. Each 12-byte entry is
  // read as its 2-byte type followed by 10 skipped bytes.
  for (std::int16_t type : {1, 2, 3, 4, 11, 6, 7, 8, 9, 10, 12}) {
    EXPECT_EQ(table.I16(), type);
    table.Skip(10);
  }
  // The three numbers bound the slot: 3 events for the run counts, a scene bound the scene index 2
  // must fit, and 1 hero soul in the database, as the refused cases in the next test show.
  const auto slot = game::ParseSaveSlot(file, 3, 2, 1);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->SummaryWord(game::SaveSummaryField::kSceneIndex), 2);
  EXPECT_EQ(slot->SummaryInt(game::SaveSummaryField::kTickCount), 900);
  // kPosition + 8 is the position's third float, 3.
  EXPECT_EQ(slot->SummaryFloat(game::SaveSummaryField::kPosition + 8), 3.0f);
  EXPECT_EQ(slot->party.members, fixture.party.members);
  ASSERT_EQ(slot->souls.size(), 1u);
  ExpectSameSavedState(fixture.souls[0], slot->souls[0]);
  EXPECT_EQ(slot->storyFlags, fixture.flags);
  EXPECT_EQ(slot->switchBits, fixture.switchBits);
  // The run counts come back encoded with first event 1, not as the raw fixture bytes.
  EXPECT_EQ(slot->runCounts, game::EncodeRunCounts(1, fixture.runCounts));
  ASSERT_TRUE(slot->sceneStates.Find(2));
  EXPECT_EQ(slot->sceneStates.Find(2)->size(), 2u);
  EXPECT_EQ(slot->eventState, fixture.eventState);
  EXPECT_EQ(slot->itemPool, fixture.itemPool);
  EXPECT_EQ(slot->switchLists.pending, fixture.lists.pending);
  EXPECT_EQ(slot->switchLists.objects, fixture.lists.objects);
  EXPECT_EQ(slot->talkData, fixture.talkData);
  EXPECT_EQ(slot->shopList, fixture.shopList);
  EXPECT_TRUE(slot->Has(game::kSaveShopList));
  // Has reports the plain run-count type absent, since the slot holds the encoded form.
  EXPECT_FALSE(slot->Has(game::kSavePlainRunCounts));
}

TEST(SaveSlotContent, DamagedSlotsAreRefusedWhole) {
  const SlotFixture fixture;
  const Bytes file = game::BuildSaveSlot(fixture.Sources());
  // Each prefix of the whole slot must be refused rather than parsed in part.
  for (std::size_t cut = 0; cut < file.size(); ++cut)
    ASSERT_FALSE(game::ParseSaveSlot(std::span(file).first(cut), 3, 2, 1)) << cut;
  EXPECT_FALSE(game::ParseSaveSlot(file, 2, 2, 1));  // more run counts than events
  EXPECT_FALSE(game::ParseSaveSlot(file, 3, 1, 1));  // a scene the table lacks
  EXPECT_FALSE(game::ParseSaveSlot(file, 3, 2, 0));  // more hero souls than the database holds

  // Overwrites a little-endian 16-bit word of the summary, which starts at byte 132, right after
  // the table.
  auto withSummaryWord = [&](std::size_t offset, std::uint16_t value) {
    Bytes damaged = file;
    damaged[132 + offset] = static_cast<std::uint8_t>(value);
    damaged[132 + offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return damaged;
  };
  // Scene index 0 is refused.
  EXPECT_FALSE(game::ParseSaveSlot(withSummaryWord(game::SaveSummaryField::kSceneIndex, 0), 3, 2, 1));
  // A summary counting the table's eleven sections, or more, visits them all; one counting fewer
  // would leave sections the table lists unread. A section omitted by an entry of element size 0
  // is passed over, past the count or within it.
  EXPECT_TRUE(game::ParseSaveSlot(withSummaryWord(game::SaveSummaryField::kSectionCount, 200), 3, 2, 1));
  EXPECT_TRUE(game::ParseSaveSlot(withSummaryWord(game::SaveSummaryField::kSectionCount, 11), 3, 2, 1));
  for (const std::uint16_t count : {1, 3, 10})
    EXPECT_FALSE(game::ParseSaveSlot(withSummaryWord(game::SaveSummaryField::kSectionCount, count), 3, 2, 1)) << count;
  // Table indices of the last two entries, the shop list and the talk data.
  constexpr int kShopEntry = 10, kTalkEntry = 9;
  // With the count at 10 the shop entry lies past the count; omitting it leaves a complete slot
  // without a shop list.
  const auto shopOmitted = game::ParseSaveSlot(
      formats::withSectionOmitted(withSummaryWord(game::SaveSummaryField::kSectionCount, 10), kShopEntry), 3, 2, 1);
  ASSERT_TRUE(shopOmitted);
  EXPECT_FALSE(shopOmitted->Has(game::kSaveShopList));
  EXPECT_TRUE(shopOmitted->Has(game::kSaveTalkData));
  // The talk entry lies within the full count of 11 and is passed over as well.
  const auto talkOmitted = game::ParseSaveSlot(formats::withSectionOmitted(file, kTalkEntry), 3, 2, 1);
  ASSERT_TRUE(talkOmitted);
  EXPECT_FALSE(talkOmitted->Has(game::kSaveTalkData));
  EXPECT_TRUE(talkOmitted->Has(game::kSaveShopList));

  // A store of 601 scenes in the scene-state section.
  Bytes tooManyScenes = file;
  // Entry 5 is the scene-state section's; bytes 4 and 5 of it take the little-endian count 0x0259.
  const std::size_t sceneEntry = 5 * 12;
  tooManyScenes[sceneEntry + 4] = 0x59;  // count 601
  tooManyScenes[sceneEntry + 5] = 0x02;
  EXPECT_FALSE(game::ParseSaveSlot(tooManyScenes, 3, 2, 1));
}

TEST(SaveSlotContent, StoryFlagsAloneLeaveTheSwitchBitsClear) {
  const SlotFixture fixture;
  // The summary the fixture built names scene 2, so the parse gets 2 as its scene bound and 0 for
  // events and souls.
  const Bytes summary(fixture.summary.begin(), fixture.summary.end());
  Bytes flags(64, 0x11);
  // A file of only the summary and a flags section, with no run counts or souls to check.
  auto parse = [&](const Bytes& section) {
    return game::ParseSaveSlot(formats::buildSaveFile({Section(game::kSaveSummarySection, summary),
                                                       Section(game::kSaveFlagsAndSwitches, section)},
                                                      game::kSlotSectionCount),
                               0, 2, 0);
  };
  // A 64-byte section fills the story flags alone.
  const auto slot = parse(flags);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->storyFlags[63], 0x11);
  EXPECT_EQ(slot->switchBits, (std::array<std::uint8_t, 256>{}));
  // 100 bytes is the 64 flag bytes plus 36 of the 256 switch bytes.
  flags.resize(100);
  EXPECT_FALSE(parse(flags));  // switch bits begun but cut
}

}  // namespace
