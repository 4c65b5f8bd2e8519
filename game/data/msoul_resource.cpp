#include "game/data/msoul_resource.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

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

// Reads the section of one entry into `section`; false when the entry does not fit the file
// or describes more than the section holds.
bool ReadMsoulSection(const QxFileSpan& file, const ResSectionEntry& entry, MsoulKeep keep,
                      CMsoulResource::Section& section) {
  const auto whole = file.part(entry.offset, entry.size);
  if (!whole) return false;
  // The count matters where it counts index entries or records; data-only and int sections
  // leave it unread.
  if (entry.count < 0 && (entry.Indexed() || keep == MsoulKeep::CountAndData)) return false;
  std::size_t indexBytes = 0;
  std::vector<ResSectionEntry> index;
  if (entry.Indexed()) {
    indexBytes = kResEntryBytes * static_cast<std::size_t>(entry.count);
    if (indexBytes > entry.size) return false;
    std::vector<std::uint8_t> indexData(indexBytes);
    if (!whole->read(0, indexData.data(), indexBytes)) return false;
    index = DecodeResEntries(indexData, entry.count);
  }
  section = {};
  section.data.resize(entry.size - indexBytes);
  if (!whole->read(indexBytes, section.data.data(), section.data.size())) return false;

  switch (keep) {
    case MsoulKeep::CountAndData:
      if (static_cast<std::size_t>(entry.count) > section.data.size()) return false;
      section.count = entry.count;
      break;
    case MsoulKeep::Indexed: {
      if (index.size() > static_cast<std::size_t>(CMsoulResource::kMaxSubTables)) return false;
      std::size_t offset = 0;
      for (const ResSectionEntry& sub : index) {
        if (sub.count < 0 || sub.count > sub.size || sub.size > section.data.size() - offset) return false;
        section.subTables.push_back({sub.count, offset, sub.size});
        offset += sub.size;
      }
      break;
    }
    case MsoulKeep::Integer: {
      if (section.data.size() < 4) return false;
      section.value = ByteCursor(section.data).I32();
      section.data.clear();
      break;
    }
    case MsoulKeep::DataOnly:
    case MsoulKeep::Nothing:
      break;
  }
  return true;
}

// The sections read, with the entry each kept section was read by (a later entry of a type
// replaces an earlier one).
struct MsoulFile {
  CMsoulResource::Sections sections;
  std::array<std::optional<ResSectionEntry>, CMsoulResource::kLastType + 1> entries;
};

// Every section up to the first of type 0, or nullopt when the file is refused.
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
    if (!ReadMsoulSection(*file, entry, keep, read->sections[entry.SectionType()])) return std::nullopt;
    read->entries[entry.SectionType()] = entry;
  }
  return read;
}

// A table the game reads and cannot go on without, of records of a fixed size (0: only its
// count is read).
struct MsoulNeededTable {
  int type;
  std::size_t recordBytes;
};
constexpr MsoulNeededTable kMsoulNeededTables[] = {{kMsoulEventTable, kMsoulEventBytes},
                                                   {kMsoulEventEntryTable, kMsoulEventEntryBytes},
                                                   {kMsoulObjectEventTable, kMsoulObjectEventBytes},
                                                   {kMsoulNpcTable, kMsoulNpcBytes},
                                                   {kMsoulSceneCount, 0},
                                                   {kMsoulSceneTable, kMsoulSceneBytes}};

// True when the file lists every needed table as a plain table (no index) whose bytes hold the
// records its count promises.
bool HoldsNeededTables(const MsoulFile& read) {
  for (const MsoulNeededTable& needed : kMsoulNeededTables) {
    const std::optional<ResSectionEntry>& entry = read.entries[needed.type];
    if (!entry || entry->Indexed()) return false;
    const CMsoulResource::Section& section = read.sections[needed.type];
    if (section.data.size() < needed.recordBytes * static_cast<std::size_t>(section.count)) return false;
  }
  return true;
}

}  // namespace

CMsoulResource::CMsoulResource(const char* fileName)
    : path_(std::string(".\\Resource\\") + (fileName ? fileName : "Msoul.res")) {
  if (auto read = ReadMsoulFile(path_)) {
    loaded_ = HoldsNeededTables(*read);
    sections_ = std::move(read->sections);
  }
  if (!loaded_) ReportUnloadableFile(path_);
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
