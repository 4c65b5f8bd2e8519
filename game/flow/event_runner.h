// The story's state and its event runner. The msoul resource holds the event records and their
// entries (conditions and commands), each table of fixed-size records. The runner keeps how often
// each event ran, the story flags and the switch bits, and runs event commands one after
// another from a 64-entry stack, handing what they start to the game through EventActions.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace game {

class CMsoulResource;

constexpr int kStoryFlagTotal = 512;
using StoryFlagSet = std::bitset<kStoryFlagTotal>;

// The event tables as the runner reads them; the two base numbers are read each time they
// are used (they change with the scene).
struct EventTables {
  std::span<const std::uint8_t> events;   // records of kMsoulEventBytes
  std::span<const std::uint8_t> entries;  // entries of kMsoulEventEntryBytes
  // Ranges {int16 first event, int16 end event (the first one past the range)}, one for each
  // object-event number (the scene's firstObjectEvent plus the object's number).
  std::span<const std::uint8_t> objectEvents;
  int eventCount = 0;                     // never more than the records present
  const std::uint16_t* firstEvent = nullptr;
  const std::uint16_t* firstObjectEvent = nullptr;
  // The file the tables come from, told when the story asks for a record they lack; none told
  // when empty.
  std::string file;
};

// The tables of a resource; the count of a section is bounded by the records it holds.
EventTables EventTablesOf(const CMsoulResource& resource, const std::uint16_t* firstEvent,
                          const std::uint16_t* firstObjectEvent);

// One 4-byte entry: opcode (or condition type), a small operand, a 16-bit operand whose two
// bytes are also read as an unsigned and a signed 8-bit operand.
struct EventCommand {
  std::uint8_t opcode = 0;
  std::uint8_t small = 0;
  std::int16_t value = 0;

  std::uint8_t LowByte() const { return static_cast<std::uint8_t>(value); }
  std::int8_t HighByte() const { return static_cast<std::int8_t>(static_cast<std::uint16_t>(value) >> 8); }
};

// The item operand of condition 8 and command 8.
struct EventItemOperand {
  int kind = 0;
  int id = 0;
  int count = 0;
  bool inverted = false;
};
EventItemOperand DecodeEventItemOperand(const EventCommand& command);

// What the event commands start or change in the game.
class EventActions {
 public:
  virtual ~EventActions() = default;
  virtual void StartTalk(const std::string& entry, int value) = 0;
  virtual void StartCutScene(const std::string& name) = 0;
  virtual void StartMiniGame(int game) = 0;
  // Kind 0: a random battle of the stage; 1: scripted battle `number`.
  virtual void StartBattle(int kind, int number) = 0;
  virtual void SetFrameSkip() = 0;
  virtual void SetFlag(int flag, int on) = 0;
  // Sign 1 adds, 2 subtracts.
  virtual void ChangeMoney(int sign, int amount) = 0;
  virtual int Money() = 0;
  virtual int ItemCount(int kind, int id) = 0;
  virtual bool IsPartyMember(int hero) = 0;
  virtual void GiveOrTake(int kind, int id, int count) = 0;
  virtual void LeaderLearns(int entry) = 0;
  virtual void ChangeLeaderKind(int kind) = 0;
  virtual void AddLeaderAttribute(int attribute, int value) = 0;
  // Scene-table entry (0-based) at the entry point: another scene is changed to, the loaded
  // one only re-places the party.
  virtual void ChangeScene(int sceneIndex, int entryPoint) = 0;
  virtual void BeginFade(int fadeOut) = 0;
  virtual void SetSwitch(int switchNumber, bool on) = 0;
  // An environment effect bit (1 fog, 2 rain, 4 sun, 8 lens flare) on or off; the follow camera
  // is set on the leader again after rain, sun and lens flare.
  virtual void EnableEffect(int bit, bool on) = 0;
  virtual void StopParty() = 0;
  // 1 or 2.
  virtual int HeroChoice() = 0;
  // The NPC interaction that started a one-shot run has ended.
  virtual void EndTalk() = 0;
  // The game is ending (a file it cannot go on without was missed): no further command runs.
  virtual bool GameEnding() = 0;
};

class EventRunner {
 public:
  static constexpr int kStackSize = 64;
  static constexpr int kMaxRunCount = 15;
  static constexpr int kSwitchCount = 2048;
  static constexpr int kEventNameBytes = 13;
  // Kind-6 events from firstEvent + this + 1 on belong to the second hero.
  static constexpr int kSecondHeroEventOffset = 1500;
  // Outcome words.
  static constexpr int kOutcomeLost = 13;
  static constexpr int kOutcomeWon = 14;
  static constexpr int kCutSceneOutcomeBase = 2305;

  // The flags live with the game object, which sets them with its sounds and notices.
  EventRunner(const EventTables& tables, StoryFlagSet& flags, EventActions* actions);
  // A runner without tables over flags as they stand (for readers of the story flags).
  explicit EventRunner(StoryFlagSet& flags) : flags_(flags), actions_(nullptr) {}
  EventRunner(const EventRunner&) = delete;
  EventRunner& operator=(const EventRunner&) = delete;

  // A new game's story: the stack, outcome, flags, switches and run counts cleared, and each
  // refusal of the tables traced once again.
  void Reset();
  // Pushes the event's commands, the first on top, and counts a run. 0 on a stack overflow or
  // a refused event, else 1.
  int PushEvent(int event);
  void RunStack();
  // The run on the stack cannot go on (a battle it asked for was refused): the rest of its
  // commands are dropped and the outcome and wait words cleared, and every event it cut short
  // (the one whose command was running and those with commands left) gets back the run count
  // it had before it was pushed, so that the same trigger starts it again. A run an NPC
  // started still ends his interaction at the next RunStack.
  void AbandonRun();
  int CheckConditions(int event);
  // Runs entry `index` of the table; 1 when the runner must stop for now. Once the game is
  // ending nothing runs and the answer is 1.
  int RunCommand(int index);
  int RunCommand(const EventCommand& command);
  // The runner's half of the game's TriggerEvent: the hero split of kind 6, the conditions of
  // event number - 1, then the party stopped and the command (kind, number - 1) run. 1 when run.
  int Trigger(int kind, std::uint16_t number);

  // Event firstEvent + n - 1, the one that number firstEvent + n starts; 0 / nothing outside the
  // table.
  int GetRunCount(int n) const;
  void SetRunCount(int n, int value);
  // By the event's own index.
  int RunCountOf(int event) const;
  void SetRunCountOf(int event, int value);

  int TestFlag(int n) const;
  void SetFlag(int n, int on);
  int TestSwitch(int n) const;
  void ToggleSwitch(int n);
  // The opcode of the entry on top of the stack, or -1.
  int NextOpcode() const;
  int StackCount() const { return stackCount_; }
  // The first event of the object's range (object-event number firstObjectEvent + object) whose
  // conditions pass; -1 when none does or the range lies outside the tables.
  int FirstPassingObjectEvent(int object);
  int EventCount() const { return tables_.eventCount; }
  // The event's name (the talk entry or cut scene it starts).
  std::string EventName(int event) const;

  StoryFlagSet& Flags() { return flags_; }
  // What the commands act on; null for a runner that only reads the story's state.
  const EventActions* Actions() const { return actions_; }
  std::bitset<kSwitchCount>& Switches() { return switches_; }

  // The save files' run counts: one byte per event, by the event's own index.
  std::span<std::uint8_t> RunCounts() { return runCounts_; }

  int oneShot = 0;  // the running events were started by an NPC interaction
  int outcome = 0;
  int wait = 0;
  int moneyConditionMet = 1;
  int cutSceneEvent = 0;  // the event whose cut scene plays

 private:
  struct EventRecord {
    int conditions = 0;
    int commands = 0;
    int first = 0;
  };
  // The record of a valid event whose entries lie within the table; false (with a debug text)
  // otherwise.
  bool ReadRecord(int event, EventRecord& out) const;
  // The debug text for an index from the data that lies outside its table, traced once a game:
  // the field asks again at every step. One past the table's end (`lacked`) is a record the story
  // asks for and the table lacks, counted short or cut: the tables' file is told once a run as
  // well, as a scene's actor that the NPC table lacks tells it, and the game goes on without it.
  void ReportBadEvent(const char* what, int value, bool lacked = false) const;
  EventCommand EntryAt(int index) const;
  bool CheckCondition(int event, const EventCommand& condition);
  int FirstEvent() const { return tables_.firstEvent ? *tables_.firstEvent : 0; }
  // The index of the scene's event n, or -1 outside the table.
  int SceneEventIndex(int n) const;
  int FirstObjectEvent() const { return tables_.firstObjectEvent ? *tables_.firstObjectEvent : 0; }
  int EntryCount() const { return static_cast<int>(tables_.entries.size() / 4); }

  // An event's entries on the stack remember the event and its run count before the push.
  struct StackedEvent {
    int event = -1;
    std::uint8_t runsBefore = 0;
  };

  EventTables tables_;
  StoryFlagSet& flags_;
  EventActions* actions_;
  std::array<std::int16_t, kStackSize> stack_{};
  std::array<StackedEvent, kStackSize> stackEvents_{};
  StackedEvent running_;  // the event of the entry RunStack is running; none (-1) otherwise
  int stackCount_ = 0;
  std::bitset<kSwitchCount> switches_;
  std::vector<std::uint8_t> runCounts_;
  mutable std::set<std::string> tracedRefusals_;
};

}  // namespace game
