/*
 * Builds a slot file from its sources and parses one back into a ParsedSaveSlot. BuildSaveSlot
 * encodes each section or copies its owner's bytes, then passes the list, in file order, to
 * BuildSaveFile. ParseSaveSlot walks the sections VisitSaveSections finds and checks and decodes
 * each one by type into a single slot object. It refuses the whole file at the first bad section,
 * so a caller gets either a fully checked slot or none.
 */
#include "game/flow/save_slot_content.h"

#include <algorithm>
#include <bit>

#include "game/components/byte_cursor.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_party_sections.h"
#include "game/flow/save_run_counts.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

std::vector<std::uint8_t> SlotBytes(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::optional<ParsedSaveSlot> RefuseSaveSlot(const char* why) {
  platform::debugTrace(std::string("Save file refused: ") + why);
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> BuildSaveSlot(const SaveSlotSources& sources) {
  // The summary, party, story-flag and switch-bit pointers are dereferenced without a check, so
  // they must be set. Only sceneStates may be null, which gives an empty section with count 0.
  std::vector<std::uint8_t> flags(sources.storyFlags->begin(), sources.storyFlags->end());
  flags.insert(flags.end(), sources.switchBits->begin(), sources.switchBits->end());
  const std::vector<std::uint8_t> sceneStates = sources.sceneStates ? sources.sceneStates->WriteBody() : std::vector<std::uint8_t>{};
  const auto sceneCount = static_cast<std::int16_t>(sources.sceneStates ? sources.sceneStates->SceneCount() : 0);
  // Some sections carry the count that the parser reads back as entry.count: the number of souls,
  // the number of run-count bytes and the scene count. ParseSaveSlot checks each body against its
  // count.
  const std::vector<SaveSectionBlock> sections = {
      SaveSectionBlock::Single(kSaveSummarySection, SlotBytes(*sources.summary)),
      SaveSectionBlock::Single(kSavePartySection, EncodePartySection(*sources.party)),
      SaveSectionBlock::Single(kSaveHeroSouls, EncodeHeroSouls(sources.souls), static_cast<std::int16_t>(sources.souls.size())),
      SaveSectionBlock::Single(kSaveFlagsAndSwitches, std::move(flags)),
      {kSaveRunCounts, 1, static_cast<std::int16_t>(sources.runCounts.size()),
       EncodeRunCounts(sources.firstEvent, sources.runCounts)},
      SaveSectionBlock::Single(kSaveSceneStates, sceneStates, sceneCount),
      SaveSectionBlock::Single(kSaveEventState, SlotBytes(sources.eventState)),
      SaveSectionBlock::Single(kSaveItemPool, SlotBytes(sources.itemPool)),
      SaveSectionBlock::Single(kSaveSwitchLists, SlotBytes(sources.switchLists)),
      SaveSectionBlock::Single(kSaveTalkData, SlotBytes(sources.talkData)),
      SaveSectionBlock::Single(kSaveShopList, SlotBytes(sources.shopList))};
  return BuildSaveFile(sections, kSlotSectionCount);
}

// Reads a little-endian 16-bit value with no range check, so offset + 1 must lie within the 100
// summary bytes. For example, bytes 0x34, 0x12 give 0x1234.
std::int16_t ParsedSaveSlot::SummaryWord(std::size_t offset) const {
  return static_cast<std::int16_t>(summary[offset] | summary[offset + 1] << 8);
}

// Assembles the value low byte first; offset + 3 must lie within the summary.
std::int32_t ParsedSaveSlot::SummaryInt(std::size_t offset) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{summary[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

// Reads the four bytes' bit pattern as a float, exactly as stored.
float ParsedSaveSlot::SummaryFloat(std::size_t offset) const {
  return std::bit_cast<float>(static_cast<std::uint32_t>(SummaryInt(offset)));
}

std::optional<ParsedSaveSlot> ParseSaveSlot(std::span<const std::uint8_t> file, int eventCount, int sceneCount,
                                            int heroCount) {
  const auto visit = VisitSaveSections(file, kSlotSectionCount);
  if (!visit) return RefuseSaveSlot("a section lies outside the file");
  // The sections the summary's count leaves would be lost to the game, and to every save after.
  if (visit->leftListedSections) return RefuseSaveSlot("its summary counts fewer sections than its table lists");
  ParsedSaveSlot slot;
  for (const SaveFileSection& section : visit->sections) {
    const SaveSectionEntry& entry = section.entry;
    const std::span<const std::uint8_t> bytes = section.bytes;
    switch (entry.type) {
      case kSaveSummarySection:
        // Copies into the fixed 100-byte array, so any other length is refused rather than
        // truncated or padded.
        if (bytes.size() != kSaveSummaryLength) return RefuseSaveSlot("the summary's size");
        std::copy(bytes.begin(), bytes.end(), slot.summary.begin());
        break;
      case kSavePartySection: {
        auto party = DecodePartySection(bytes);
        if (!party) return RefuseSaveSlot("the party section");
        slot.party = std::move(*party);
        break;
      }
      case kSaveHeroSouls: {
        // Each soul goes back onto a hero of the database: a slot never holds more.
        if (entry.count > heroCount) return RefuseSaveSlot("more hero souls than the database holds");
        auto souls = DecodeHeroSouls(bytes, entry.count);
        if (!souls) return RefuseSaveSlot("the hero souls");
        slot.souls = std::move(*souls);
        break;
      }
      case kSaveFlagsAndSwitches:
        // The section may hold the flags alone, in which case the switch bits stay zero, or the
        // flags followed by all the switch bits. Any length in between is refused, and bytes
        // beyond both are ignored.
        if (bytes.size() < kStoryFlagBytes) return RefuseSaveSlot("the story flags");
        std::copy_n(bytes.begin(), kStoryFlagBytes, slot.storyFlags.begin());
        if (bytes.size() > kStoryFlagBytes) {
          if (bytes.size() < kStoryFlagBytes + kSwitchBitBytes) return RefuseSaveSlot("the switch bits");
          std::copy_n(bytes.begin() + kStoryFlagBytes, kSwitchBitBytes, slot.switchBits.begin());
        }
        break;
      case kSaveRunCounts:
        // The body must be exactly the four-byte first event plus one byte per counted event, and
        // the count may not exceed the game's events. For example, a count of 300 needs exactly
        // 304 bytes.
        if (entry.count < 0 || entry.count > eventCount || bytes.size() != std::size_t(entry.count) + 4)
          return RefuseSaveSlot("the run counts");
        slot.runCounts = SlotBytes(bytes);
        break;
      case kSavePlainRunCounts:
        // The older section only needs at least `count` bytes; any trailing bytes past the count
        // are dropped.
        if (entry.count < 0 || entry.count > eventCount || bytes.size() < std::size_t(entry.count))
          return RefuseSaveSlot("the run counts");
        slot.plainRunCounts = SlotBytes(bytes.first(std::size_t(entry.count)));
        break;
      case kSaveSceneStates:
        if (!slot.sceneStates.ReadBody(entry.count, bytes)) return RefuseSaveSlot("the scene states");
        break;
      case kSaveEventState:
        slot.eventState = SlotBytes(bytes);
        break;
      case kSaveItemPool:
        slot.itemPool = SlotBytes(bytes);
        break;
      case kSaveSwitchLists: {
        auto lists = DecodeSwitchLists(bytes, false);
        if (!lists) return RefuseSaveSlot("the switch lists");
        slot.switchLists = std::move(*lists);
        break;
      }
      case kSaveTalkData:
        slot.talkData = SlotBytes(bytes);
        break;
      case kSaveShopList:
        slot.shopList = SlotBytes(bytes);
        break;
      default:
        continue;  // unknown sections are passed over
    }
    // A type is marked only after its section has passed its checks. Unknown types skip this line
    // through `continue`, so they never show in `present`.
    slot.present[static_cast<std::size_t>(entry.type)] = true;
  }
  // The summary is required. Its scene index is 1-based, so 0 and anything above sceneCount are
  // refused.
  if (!slot.Has(kSaveSummarySection)) return RefuseSaveSlot("no summary");
  const int sceneIndex = slot.SummaryWord(SaveSummaryField::kSceneIndex);
  if (sceneIndex < 1 || sceneIndex > sceneCount) return RefuseSaveSlot("the scene index");
  return slot;
}

}  // namespace game
