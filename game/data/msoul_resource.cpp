#include "game/data/msoul_resource.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/core/qx_unloadable.h"
#include "game/components/byte_cursor.h"
#include "game/components/engine_helpers.h"
#include "game/data/res_container.h"

namespace game {

namespace {

CMsoulResource* g_publishedMsoulResource = nullptr;

enum class MsoulKeep { Nothing, CountAndData, Indexed, DataOnly, Integer };

MsoulKeep KeepOfType(int type) {
  switch (type) {
    case 8: case 9: case 21: return MsoulKeep::Indexed;
    case 26: case 27: case 32: case 33: case 34: case 36: return MsoulKeep::DataOnly;
    case 28: case 29: return MsoulKeep::Integer;
    default: return type >= 1 && type <= CMsoulResource::kLastType ? MsoulKeep::CountAndData : MsoulKeep::Nothing;
  }
}

// A count as the tables give it: a negative one counts nothing.
int MsoulCount(std::int16_t count) { return std::max<int>(count, 0); }

// Reads the section of one entry into `section` as far as the file holds it: the section's
// bytes that lie in the file, the index entries whole in them, the sub-tables cut at the data's
// end, an int of four bytes. False when the file holds less than the entry describes, or a
// count that reads is negative (it counts nothing).
bool ReadMsoulSection(const QxFileSpan& file, const ResSectionEntry& entry, MsoulKeep keep,
                      CMsoulResource::Section& section) {
  section = {};
  const std::uint64_t start = std::min<std::uint64_t>(entry.offset, file.size());
  std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(entry.size, file.size() - start));
  bool whole = file.read(start, bytes.data(), bytes.size()) && bytes.size() == entry.size;
  // The count matters where it counts index entries or records; data-only and int sections
  // leave it unread.
  if (entry.count < 0 && (entry.Indexed() || keep == MsoulKeep::CountAndData)) whole = false;
  const int count = MsoulCount(entry.count);
  std::size_t indexBytes = 0;
  std::vector<ResSectionEntry> index;
  if (entry.Indexed()) {
    indexBytes = std::min(kResEntryBytes * static_cast<std::size_t>(count), bytes.size());
    if (indexBytes < kResEntryBytes * static_cast<std::size_t>(count)) whole = false;
    index = DecodeResEntries(bytes, indexBytes / kResEntryBytes);
  }
  section.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(indexBytes), bytes.end());

  switch (keep) {
    case MsoulKeep::CountAndData:
      section.count = count;
      break;
    case MsoulKeep::Indexed: {
      if (index.size() > static_cast<std::size_t>(CMsoulResource::kMaxSubTables)) {
        index.resize(CMsoulResource::kMaxSubTables);
        whole = false;
      }
      std::size_t offset = 0;
      for (const ResSectionEntry& sub : index) {
        if (sub.count < 0 || sub.size > section.data.size() - offset) whole = false;
        const std::size_t size = std::min<std::size_t>(sub.size, section.data.size() - offset);
        section.subTables.push_back({MsoulCount(sub.count), offset, size});
        offset += size;
      }
      break;
    }
    case MsoulKeep::Integer: {
      if (section.data.size() < 4) whole = false;
      else section.value = ByteCursor(section.data).I32();
      section.data.clear();
      break;
    }
    case MsoulKeep::DataOnly:
    case MsoulKeep::Nothing:
      break;
  }
  return whole;
}

// The sections read (a later entry of a type replaces an earlier one), the types listed, and
// whether every section was whole.
struct MsoulFile {
  CMsoulResource::Sections sections;
  std::array<bool, CMsoulResource::kLastType + 1> listed{};
  bool whole = true;
};

// Every section up to the first of type 0, or nullopt when the file does not open or its
// directory cannot be read.
std::optional<MsoulFile> ReadMsoulFile(const std::string& path) {
  auto container = OpenResContainer(path);
  if (!container) return std::nullopt;
  const auto file = QxFileSpan::rest(container->file.get());
  if (!file) return std::nullopt;
  auto read = std::make_optional<MsoulFile>();
  for (const ResSectionEntry& entry : container->entries) {
    if (entry.SectionType() == 0) break;
    const MsoulKeep keep = KeepOfType(entry.SectionType());
    if (keep == MsoulKeep::Nothing) continue;
    if (!ReadMsoulSection(*file, entry, keep, read->sections[entry.SectionType()])) read->whole = false;
    read->listed[entry.SectionType()] = true;
  }
  return read;
}

// A table the game reads whatever the player does, of records of a fixed size (0: only its
// count is read).
struct MsoulStoryTable {
  int type;
  std::size_t recordBytes;
};
constexpr MsoulStoryTable kMsoulStoryTables[] = {{kMsoulEventTable, kMsoulEventBytes},
                                                 {kMsoulEventEntryTable, kMsoulEventEntryBytes},
                                                 {kMsoulObjectEventTable, kMsoulObjectEventBytes},
                                                 {kMsoulNpcTable, kMsoulNpcBytes},
                                                 {kMsoulSceneCount, 0},
                                                 {kMsoulSceneTable, kMsoulSceneBytes}};

// True when the file lists the story table and it holds the records its count promises.
bool ReadsStoryTable(const MsoulFile& read, const MsoulStoryTable& table) {
  const CMsoulResource::Section& section = read.sections[table.type];
  return read.listed[table.type] &&
         section.data.size() >= table.recordBytes * static_cast<std::size_t>(section.count);
}

}  // namespace

CMsoulResource::CMsoulResource(const char* fileName)
    : path_(std::string(".\\Resource\\") + (fileName ? fileName : "Msoul.res")) {
  auto read = ReadMsoulFile(path_);
  if (!read) {
    ReportUnloadableFile(path_);
  } else {
    loaded_ = true;
    bool whole = read->whole;
    for (const MsoulStoryTable& table : kMsoulStoryTables) {
      storyTablesHeld_[table.type] = ReadsStoryTable(*read, table);
      whole = whole && storyTablesHeld_[table.type];
    }
    if (!whole) QxTellUnloadableFileOnce(path_);
    sections_ = std::move(read->sections);
  }
  g_publishedMsoulResource = this;
}

CMsoulResource::~CMsoulResource() {
  if (g_publishedMsoulResource == this) g_publishedMsoulResource = nullptr;
}

MsoulTable CMsoulResource::Table(int type) const {
  const MsoulKeep keep = KeepOfType(type);
  if (keep != MsoulKeep::CountAndData && keep != MsoulKeep::DataOnly) return {};
  const Section& section = sections_[type];
  return {section.count, section.data};
}

int CMsoulResource::SubTableCount(int type) const {
  return KeepOfType(type) == MsoulKeep::Indexed ? static_cast<int>(sections_[type].subTables.size()) : 0;
}

MsoulTable CMsoulResource::SubTable(int type, int index) const {
  if (index < 0 || index >= SubTableCount(type)) return {};
  const Section& section = sections_[type];
  const SubTableSpan& sub = section.subTables[index];
  return {sub.count, std::span<const std::uint8_t>(section.data).subspan(sub.offset, sub.size)};
}

bool CMsoulResource::HoldsStoryTable(int type) const {
  return type >= 0 && type <= kLastType && storyTablesHeld_[type];
}

std::int32_t CMsoulResource::Value(int type) const {
  return KeepOfType(type) == MsoulKeep::Integer ? sections_[type].value : 0;
}

const char* CMsoulResource::Text(int n) const {
  constexpr int kTextOffsets = 33;
  constexpr int kTextBlock = 34;
  const std::vector<std::uint8_t>& offsets = sections_[kTextOffsets].data;
  const std::vector<std::uint8_t>& block = sections_[kTextBlock].data;
  if (offsets.empty() || n < 0) return nullptr;
  std::size_t offset = 0;
  if (n >= 2) {
    const std::size_t at = (static_cast<std::size_t>(n) - 1) * 2;
    if (at + 2 > offsets.size()) return nullptr;
    offset = static_cast<std::size_t>(offsets[at] | offsets[at + 1] << 8);
  }
  if (offset >= block.size() || std::find(block.begin() + offset, block.end(), 0) == block.end()) return nullptr;
  return reinterpret_cast<const char*>(block.data() + offset);
}

CMsoulResource* PublishedMsoulResource() { return g_publishedMsoulResource; }

const char* GetMsoulText(int n) {
  const CMsoulResource* resource = PublishedMsoulResource();
  return resource ? resource->Text(n) : nullptr;
}

}  // namespace game
