// The typed tables of the game flow, read from "msoul.res": the scene table, the event
// tables, the numbered interface texts and the rest, kept by section type 1..37 as the game
// flow interprets them. The tables' contents belong to their users; this holds the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// The story tables, which the game reads whatever the player does, by section type, with the
// size of their records: a file that lacks one, or holds fewer bytes than its count's records,
// is told once; the game goes on with the records there are.
constexpr int kMsoulEventTable = 1;  // the story's events
constexpr std::size_t kMsoulEventBytes = 18;
constexpr int kMsoulEventEntryTable = 2;  // the events' conditions and commands
constexpr std::size_t kMsoulEventEntryBytes = 4;
constexpr int kMsoulObjectEventTable = 3;  // the range of events of each object-event number
constexpr std::size_t kMsoulObjectEventBytes = 4;
constexpr int kMsoulNpcTable = 22;  // the actors' models and ids
constexpr std::size_t kMsoulNpcBytes = 40;
constexpr int kMsoulSceneCount = 23;  // its count is the scene table's
constexpr int kMsoulSceneTable = 24;  // the scenes' names, flags and numbers
constexpr std::size_t kMsoulSceneBytes = 120;

// A table's record count and bytes (a view into the resource, valid while it lives).
struct MsoulTable {
  int count = 0;
  std::span<const std::uint8_t> bytes;
};

class CMsoulResource {
 public:
  static constexpr int kLastType = 37;
  static constexpr int kMaxSubTables = 11;  // of an indexed type (8, 9, 21)

  // Reads ".\Resource\" plus the name (null: "Msoul.res") and publishes itself. A file that
  // does not open, or whose directory of sections cannot be read, is refused with an error box
  // naming it; every table stays empty. Otherwise each section is read as far as the file holds
  // it (the bytes there, a negative count as none, at most 11 sub-tables, an int of four bytes),
  // a first entry of type 0 ending the directory; a file that holds less than its directory
  // lists, or lacks a story table or its records (above), is told once a run, the tables as read.
  explicit CMsoulResource(const char* fileName = nullptr);
  // Withdraws itself when it is the published resource.
  ~CMsoulResource();
  CMsoulResource(const CMsoulResource&) = delete;
  CMsoulResource& operator=(const CMsoulResource&) = delete;

  // Types 1-7, 10-20, 22-25, 30, 31, 35, 37: count and bytes; data-only types 26, 27, 32, 33,
  // 34, 36: bytes with count 0; other types an empty table.
  MsoulTable Table(int type) const;
  // Indexed types 8, 9, 21: their sub-tables, back to back in the section's data.
  int SubTableCount(int type) const;
  MsoulTable SubTable(int type, int index) const;
  // Types 28 and 29 (29 counts the records of type 32): the section's int32; 0 otherwise.
  std::int32_t Value(int type) const;
  // Whether the file lists the story table of `type` (above) with the records its count
  // promises; false for a table missing or short, and for any type that is no story table.
  bool HoldsStoryTable(int type) const;
  // False when the file was refused: it does not open or its directory cannot be read.
  bool Loaded() const { return loaded_; }
  // The file it was read from, as the game names it to the player.
  const std::string& Path() const { return path_; }
  // Text n of the text block (type 34) by its offsets (type 33): texts 0 and 1 start the block,
  // text n >= 2 lies at offset entry n - 1. Null without offsets, or unless the offset lies
  // inside the block and a terminator follows there.
  const char* Text(int n) const;

  struct SubTableSpan {
    int count = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  struct Section {
    int count = 0;
    std::vector<std::uint8_t> data;
    std::vector<SubTableSpan> subTables;
    std::int32_t value = 0;
  };
  using Sections = std::array<Section, kLastType + 1>;

 private:
  Sections sections_{};
  std::array<bool, kLastType + 1> storyTablesHeld_{};
  bool loaded_ = false;
  std::string path_;
};

// The resource that was built last and still lives, or null; the game flow and the
// interface reach the tables through it.
CMsoulResource* PublishedMsoulResource();

// Text n of the published resource (CMsoulResource::Text); null without one.
const char* GetMsoulText(int n);

}  // namespace game
