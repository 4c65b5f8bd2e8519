// The event runner over damaged event tables. Input: an int16 event count, an int16 length of
// the event records, the records, then the entries. Every event is checked, pushed and run,
// and triggered as a scene event; the runner must stay within its tables and its stack.
#include <cstdint>
#include <span>
#include <string>

#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"

namespace {

// Answers every query and does nothing.
class QuietEventActions : public game::EventActions {
 public:
  void StartTalk(const std::string&, int) override {}
  void StartCutScene(const std::string&) override {}
  void StartMiniGame(int) override {}
  void StartBattle(int, int) override {}
  void SetFrameSkip() override {}
  void SetFlag(int, int) override {}
  void ChangeMoney(int, int) override {}
  int Money() override { return 500; }
  int ItemCount(int, int) override { return 1; }
  bool IsPartyMember(int hero) override { return hero == 1; }
  void GiveOrTake(int, int, int) override {}
  void LeaderLearns(int) override {}
  void ChangeLeaderKind(int) override {}
  void AddLeaderAttribute(int, int) override {}
  void ChangeScene(int, int) override {}
  void BeginFade(int) override {}
  void SetSwitch(int, bool) override {}
  void EnableEffect(int, bool) override {}
  void StopParty() override {}
  int HeroChoice() override { return 1; }
  void EndTalk() override {}
  bool GameEnding() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int count = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::size_t recordBytes = static_cast<std::size_t>(data[2] | data[3] << 8);
  const std::span<const std::uint8_t> rest(data + 4, size - 4);
  game::EventTables tables;
  tables.events = rest.first(recordBytes < rest.size() ? recordBytes : rest.size());
  tables.entries = rest.subspan(tables.events.size());
  tables.entries =
      tables.entries.first(tables.entries.size() / game::kMsoulEventEntryBytes * game::kMsoulEventEntryBytes);
  const int present = static_cast<int>(tables.events.size() / game::kMsoulEventBytes);
  tables.eventCount = count < 0 ? 0 : (count < present ? count : present);
  const std::uint16_t firstEvent = 0;
  tables.firstEvent = &firstEvent;
  tables.firstObjectEvent = &firstEvent;

  game::StoryFlagSet flags;
  QuietEventActions actions;
  game::EventRunner runner(tables, flags, &actions);
  for (int event = -1; event <= tables.eventCount; ++event) {
    runner.CheckConditions(event);
    runner.PushEvent(event);
    for (int step = 0; step < 4 && runner.StackCount() > 0; ++step) runner.RunStack();
    runner.Trigger(6, static_cast<std::uint16_t>(event + 1));
    if (runner.StackCount() > game::EventRunner::kStackSize || runner.StackCount() < -1) __builtin_trap();
  }
  return 0;
}
