/*
 * Reads the msoul event tables and runs their events. EventTablesOf cuts each section to whole
 * records, and ReadRecord, EntryAt and EventName decode fixed-size records from those spans. A
 * trigger or a talk or cut-scene command first passes an event's conditions through
 * CheckConditions and CheckCondition. PushEvent then stacks that event's commands, and RunStack
 * pops and runs them through RunCommand until one asks to stop. The run counts, flags and switches
 * are the story state everything shares; AbandonRun restores run counts from the values each push
 * recorded. Indexes from the data that fall outside their table go to ReportBadEvent.
 */
#include "game/flow/event_runner.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/qx_unloadable.h"
#include "game/components/byte_cursor.h"
#include "game/data/msoul_resource.h"
#include "platform/debug_trace.h"

namespace game {

namespace {
constexpr int kRunnerFlagLimit = kStoryFlagTotal;
}  // namespace

// The set keeps each text it has traced, so a repeated refusal is silent until Reset clears the
// set for a new game.
void EventRunner::ReportBadEvent(const char* what, int value, bool lacked) const {
  std::string text = std::string("Event table: ") + what + " " + std::to_string(value) + " refused";
  if (tracedRefusals_.insert(text).second) platform::debugTrace(text);
  if (lacked && !tables_.file.empty()) QxTellUnloadableFileOnce(tables_.file);
}

// The base pointers are stored as addresses, not read here, so later scene changes are seen.
EventTables EventTablesOf(const CMsoulResource& resource, const std::uint16_t* firstEvent,
                          const std::uint16_t* firstObjectEvent) {
  const MsoulTable events = resource.Table(kMsoulEventTable);
  EventTables tables;
  // A count larger than the bytes hold is cut down: a count of 100 over 90 records' bytes gives
  // 90, and a negative count gives 0.
  tables.eventCount = std::clamp(events.count, 0, static_cast<int>(events.bytes.size() / kMsoulEventBytes));
  tables.events = events.bytes.first(static_cast<std::size_t>(tables.eventCount) * kMsoulEventBytes);
  const MsoulTable entries = resource.Table(kMsoulEventEntryTable);
  tables.entries = entries.bytes.first(entries.bytes.size() / kMsoulEventEntryBytes * kMsoulEventEntryBytes);
  const MsoulTable objectEvents = resource.Table(kMsoulObjectEventTable);
  const int objectRanges =
      std::clamp(objectEvents.count, 0, static_cast<int>(objectEvents.bytes.size() / kMsoulObjectEventBytes));
  tables.objectEvents = objectEvents.bytes.first(static_cast<std::size_t>(objectRanges) * kMsoulObjectEventBytes);
  tables.firstEvent = firstEvent;
  tables.firstObjectEvent = firstObjectEvent;
  tables.file = resource.Path();
  return tables;
}

// Small is the kind, the low byte the id and the signed high byte the count.
EventItemOperand DecodeEventItemOperand(const EventCommand& command) {
  EventItemOperand item;
  item.kind = command.small;
  item.id = command.LowByte();
  item.count = command.HighByte();
  // A small above 127 means the inverted test: small 249 gives kind 7, inverted.
  if (command.small > 127) {
    item.kind = 256 - command.small;
    item.inverted = true;
  }
  // Low ids of kinds 7 and 8 move up by 256 and lose one from the count: kind 7, low byte 5, high
  // byte 2 gives id 261 and count 1.
  if ((item.kind == 7 && item.id < 80) || (item.kind == 8 && item.id < 40)) {
    item.id += 256;
    item.count -= 1;
  }
  return item;
}

// Reset also clears the shared flags, so building a runner starts the story's flags from zero.
EventRunner::EventRunner(const EventTables& tables, StoryFlagSet& flags, EventActions* actions)
    : tables_(tables), flags_(flags), actions_(actions), runCounts_(static_cast<std::size_t>(tables.eventCount), 0) {
  Reset();
}

void EventRunner::Reset() {
  oneShot = 0;
  outcome = 0;
  wait = 0;
  stackCount_ = 0;
  running_ = {};
  flags_.reset();
  switches_.reset();
  std::fill(runCounts_.begin(), runCounts_.end(), 0);
  tracedRefusals_.clear();
}

// A record is the 13-byte name, one byte skipped, then the condition count, the command count and
// the int16 index of its first entry. The conditions come first in the entry table, followed by
// the commands.
bool EventRunner::ReadRecord(int event, EventRecord& out) const {
  if (event < 0 || event >= tables_.eventCount) {
    ReportBadEvent("event", event, event >= 0);
    return false;
  }
  ByteCursor cursor(tables_.events.subspan(static_cast<std::size_t>(event) * kMsoulEventBytes, kMsoulEventBytes));
  cursor.Skip(kEventNameBytes + 1);
  out.conditions = cursor.U8();
  out.commands = cursor.U8();
  out.first = cursor.I16();
  // All of the record's entries must lie in the entry table; this lets PushEvent and
  // CheckConditions call EntryAt without further checks.
  if (out.first < 0 || out.first + out.conditions + out.commands > EntryCount()) {
    ReportBadEvent("entries of event", event, out.first >= 0);
    return false;
  }
  return true;
}

// No bounds check here: every caller has already checked the index against EntryCount.
EventCommand EventRunner::EntryAt(int index) const {
  ByteCursor cursor(
      tables_.entries.subspan(static_cast<std::size_t>(index) * kMsoulEventEntryBytes, kMsoulEventEntryBytes));
  EventCommand command;
  command.opcode = cursor.U8();
  command.small = cursor.U8();
  command.value = cursor.I16();
  return command;
}

std::string EventRunner::EventName(int event) const {
  if (event < 0 || event >= tables_.eventCount) return {};
  // The name sits at the start of the record and has no terminator when it fills all 13 bytes.
  const char* name = reinterpret_cast<const char*>(tables_.events.data()) + static_cast<std::size_t>(event) * kMsoulEventBytes;
  return std::string(name, strnlen(name, kEventNameBytes));
}

int EventRunner::PushEvent(int event) {
  EventRecord record;
  if (!ReadRecord(event, record)) return 0;
  // The count saturates at kMaxRunCount (15); the value before the increment is kept with each
  // stacked entry so that AbandonRun can undo it.
  auto& runs = runCounts_[static_cast<std::size_t>(event)];
  const StackedEvent pushed{event, runs};
  runs = static_cast<std::uint8_t>(std::min(runs + 1, kMaxRunCount));
  // A finished one-shot run (count -1) is followed by the new one's entries.
  stackCount_ = std::max(stackCount_, 0);
  // Commands are pushed from the last to the first, so the first ends on top. With first 10, two
  // conditions and three commands, entries 14, 13 and 12 are pushed and 12 runs first.
  for (int index = record.first + record.conditions + record.commands - 1; index >= record.first + record.conditions;
       --index) {
    if (stackCount_ < kStackSize) {
      stackEvents_[static_cast<std::size_t>(stackCount_)] = pushed;
      stack_[static_cast<std::size_t>(stackCount_++)] = static_cast<std::int16_t>(index);
    }
    // Once the stack holds 64 entries the push stops and 0 is returned. Entries pushed before that
    // stay on the stack, and the run is still counted.
    if (stackCount_ == kStackSize) {
      platform::debugTrace("Event statck over flow !");
      return 0;
    }
  }
  return 1;
}

void EventRunner::RunStack() {
  while (stackCount_ > 0) {
    const auto top = static_cast<std::size_t>(--stackCount_);
    // running_ holds the popped entry's event while its command runs, so that AbandonRun, called
    // from inside the command, can restore that event's count.
    running_ = stackEvents_[top];
    const int stop = RunCommand(stack_[top]);
    running_ = {};
    if (stop != 0) break;
  }
  // An empty stack clears outcome and wait, also when nothing was popped. After a one-shot run, -1
  // marks that the next RunStack must end the talk.
  if (stackCount_ == 0) {
    outcome = 0;
    wait = 0;
    if (oneShot == 1) stackCount_ = -1;
  } else if (stackCount_ == -1) {
    stackCount_ = 0;
    oneShot = 0;
    if (actions_) actions_->EndTalk();
  }
}

void EventRunner::AbandonRun() {
  // The entry running was pushed last; deeper entries hold older counts, which win.
  if (running_.event >= 0) SetRunCountOf(running_.event, running_.runsBefore);
  // The walk goes from the top down, so deeper entries, pushed earlier, write their older count
  // last and that count is the one kept.
  for (int i = stackCount_ - 1; i >= 0; --i) {
    const StackedEvent& stacked = stackEvents_[static_cast<std::size_t>(i)];
    SetRunCountOf(stacked.event, stacked.runsBefore);
  }
  running_ = {};
  // A -1 marker is kept so the NPC's interaction still ends.
  stackCount_ = std::min(stackCount_, 0);
  outcome = 0;
  wait = 0;
}

int EventRunner::FirstPassingObjectEvent(int object) {
  const int number = FirstObjectEvent() + object;
  // The object-event number is the scene's base plus the object; a number past the table is
  // flagged as lacked.
  if (object < 0 || number >= static_cast<int>(tables_.objectEvents.size() / kMsoulObjectEventBytes)) {
    ReportBadEvent("object event", number, object >= 0);
    return -1;
  }
  ByteCursor cursor(tables_.objectEvents.subspan(static_cast<std::size_t>(number) * kMsoulObjectEventBytes,
                                                 kMsoulObjectEventBytes));
  const int first = cursor.I16();
  const int end = cursor.I16();
  // A range with first at or past end is empty and yields -1.
  if (first < 0 || end > tables_.eventCount) {
    ReportBadEvent("range of object event", number, first >= 0);
    return -1;
  }
  for (int event = first; event < end; ++event)
    if (CheckConditions(event)) return event;
  return -1;
}

int EventRunner::CheckConditions(int event) {
  EventRecord record;
  if (!ReadRecord(event, record)) return 0;
  // An event with no conditions passes; a refused record fails.
  for (int i = 0; i < record.conditions; ++i)
    if (!CheckCondition(event, EntryAt(record.first + i))) return 0;
  return 1;
}

bool EventRunner::CheckCondition(int event, const EventCommand& condition) {
  const int value = condition.value;
  switch (condition.opcode) {
    case 1:
      // Type 1 caps an event's own runs: value 1 passes only before its first run, and a value of
      // 0 or less never limits.
      return value <= 0 || RunCountOf(event) < value;
    case 2:
    case 6:
      if (value < 0 || value >= tables_.eventCount) ReportBadEvent("event", value, value >= 0);
      // An out-of-range event is only traced. RunCountOf gives it 0, so "has run" (small 0) fails
      // and "has not run" passes.
      return condition.small == 0 ? RunCountOf(value) > 0 : RunCountOf(value) == 0;
    case 3: {
      const int flag = value >= 0 ? value : -value;
      if (flag >= kRunnerFlagLimit) ReportBadEvent("flag", value);
      // Out-of-range flags read as clear, so a positive test of one fails.
      return value >= 0 ? TestFlag(flag) != 0 : TestFlag(flag) == 0;
    }
    case 4: {
      // moneyConditionMet records whether money reached |value| in either branch. With value -100
      // and money 50 the condition passes and the field stays 0.
      moneyConditionMet = 0;
      const int money = actions_ ? actions_->Money() : 0;
      if (value >= 0) {
        if (money < value) return false;
        moneyConditionMet = 1;
        return true;
      }
      if (money < -value) return true;
      moneyConditionMet = 1;
      return false;
    }
    case 8: {
      const EventItemOperand item = DecodeEventItemOperand(condition);
      const bool held = actions_ && actions_->ItemCount(item.kind, item.id) >= item.count;
      // An inverted operand passes when fewer than count are held.
      return held != item.inverted;
    }
    case 11: {
      const bool member = actions_ && actions_->IsPartyMember(value >= 0 ? value : -value);
      return value >= 0 ? member : !member;
    }
    default:
      // Unknown condition types pass.
      return true;
  }
}

int EventRunner::RunCommand(int index) {
  if (index < 0 || index >= EntryCount()) {
    ReportBadEvent("entry", index, index >= 0);
    return 0;
  }
  return RunCommand(EntryAt(index));
}

int EventRunner::Trigger(int kind, std::uint16_t number) {
  if (kind == 6) {
    // Kind 6 numbers up to firstEvent + 1500 belong to the first hero. With firstEvent 200, number
    // 1700 is the first hero's and is skipped when the choice is 2.
    const bool firstHeros = number < FirstEvent() + kSecondHeroEventOffset + 1;
    const int hero = actions_ ? actions_->HeroChoice() : 1;
    if ((firstHeros && hero == 2) || (!firstHeros && hero == 1)) return 0;
  }
  // Number 0 gives event -1, which ReadRecord refuses.
  const int event = static_cast<int>(number) - 1;
  if (!CheckConditions(event)) return 0;
  if (actions_) actions_->StopParty();
  EventCommand command;
  command.opcode = static_cast<std::uint8_t>(kind);
  command.value = static_cast<std::int16_t>(event);
  // For talk (2) and cut scene (6) RunCommand checks the conditions again before it pushes; its
  // stop answer is not returned here.
  RunCommand(command);
  return 1;
}

int EventRunner::RunCountOf(int event) const {
  if (event < 0 || event >= static_cast<int>(runCounts_.size())) return 0;
  return runCounts_[static_cast<std::size_t>(event)];
}

void EventRunner::SetRunCountOf(int event, int value) {
  if (event < 0 || event >= static_cast<int>(runCounts_.size())) return;
  // The value is truncated to a byte.
  runCounts_[static_cast<std::size_t>(event)] = static_cast<std::uint8_t>(value);
}

// Event n of the scene is the one that number firstEvent + n starts, the record before it; event
// 0 is the record before the scene's first (none for a scene whose events start at 0).
int EventRunner::GetRunCount(int n) const { return RunCountOf(SceneEventIndex(n)); }

void EventRunner::SetRunCount(int n, int value) { SetRunCountOf(SceneEventIndex(n), value); }

int EventRunner::SceneEventIndex(int n) const {
  // The 64-bit sum keeps a large n from overflowing. With firstEvent 200, n 1 gives 200 and n 0
  // gives 199.
  const std::int64_t index = std::int64_t{FirstEvent()} + n - 1;
  return index < 0 || index >= tables_.eventCount ? -1 : static_cast<int>(index);
}

int EventRunner::TestFlag(int n) const {
  return n >= 0 && n < kRunnerFlagLimit && flags_.test(static_cast<std::size_t>(n)) ? 1 : 0;
}

void EventRunner::SetFlag(int n, int on) {
  if (n >= 0 && n < kRunnerFlagLimit) flags_.set(static_cast<std::size_t>(n), on != 0);
}

int EventRunner::TestSwitch(int n) const {
  return n >= 0 && n < kSwitchCount && switches_.test(static_cast<std::size_t>(n)) ? 1 : 0;
}

void EventRunner::ToggleSwitch(int n) {
  if (n >= 0 && n < kSwitchCount) switches_.flip(static_cast<std::size_t>(n));
}

int EventRunner::NextOpcode() const {
  // An empty stack and the -1 marker both give -1.
  if (stackCount_ <= 0) return -1;
  const int index = stack_[static_cast<std::size_t>(stackCount_ - 1)];
  return index >= 0 && index < EntryCount() ? EntryAt(index).opcode : -1;
}

}  // namespace game
