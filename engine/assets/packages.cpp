// The five .QXO package slots: opening, the sorted directory and member lookup by asset kind.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_directories.h"
#include "engine/assets/qx_assets.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 44;
constexpr std::size_t kLongestName = 32;

struct Slot {
  QxFileHandle file;
  std::string name;
  std::array<unsigned char, kHeaderSize> header{};
  std::vector<QxPackageEntry> entries;
  // The file the package opened from, kept by a slot left closed for a damaged header, and the
  // file looked for when a package the game needs is not there.
  std::string path;
  // A directory that does not describe the file: bytes between its end and the first member,
  // which entries cut off by a smaller count leave, or a count that runs into the members' data
  // or past the file's end.
  bool damaged = false;
  // A count that runs into the members' data: the entries before the data are kept as the names
  // the package lists, so that their lookups end here, but none of its members is given.
  bool refused = false;
  bool missing = false;
  // The last lookup in the slot failed for the package's damage or absence.
  bool defeated = false;
};
std::array<Slot, kQxPackageSlotCount> slots;

// Extensions of an asset kind in priority order; the first `overrideProbes` of them are the
// ones a lookup by a bare name checks in the override directory.
struct KindRule {
  std::array<std::string_view, 3> extensions;
  std::size_t overrideProbes;
};
const std::array<KindRule, 8> kKinds = {{
    {{".lbt", ".bmp", ".lbm"}, 1},
    {{".lbt", ".lbi", ".bmp"}, 3},
    {{".lb3", ".qx3"}, 2},
    {{".lbc", ".qxc"}, 2},
    {{".lss", ".lsk"}, 2},
    {{".lb3", ".qx3"}, 2},
    {{".lmt"}, 1},
    {{".lbm"}, 1},
}};

const std::string& fallbackDirectory(int kind) {
  switch (kind) {
    case kQxPackageTexture: return QxDirectoryPath(QxDirectory::Texture);
    case kQxPackageImage: return QxDirectoryPath(QxDirectory::Image);
    case kQxPackageModel: return QxDirectoryPath(QxDirectory::Model);
    case kQxPackageCreature:
    case kQxPackageCreature2: return QxDirectoryPath(QxDirectory::Creature);
    default: return QxDirectoryPath(QxDirectory::Extra);
  }
}

std::uint32_t wordAt(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Reads the header and the directory; false leaves the slot to be closed. An entry is kept while
// it ends before the data of every member that it and the entries before it place in the file.
bool readDirectory(Slot& slot) {
  const auto file = QxFileSpan::rest(slot.file.get());
  if (!file || !file->read(0, slot.header.data(), kHeaderSize)) return false;
  static constexpr unsigned char kMagic[5] = {'q', 'x', 'o', ' ', 0};
  if (!std::equal(std::begin(kMagic), std::end(kMagic), slot.header.begin())) return false;
  const std::uint64_t fileSize = file->size();
  const std::uint64_t count = wordAt(&slot.header[12]);
  const std::uint64_t fitting = std::min<std::uint64_t>(count, (fileSize - kHeaderSize) / kEntrySize);
  std::vector<unsigned char> stored(fitting * kEntrySize);
  if (!file->read(kHeaderSize, stored.data(), stored.size())) return false;
  std::uint64_t firstMember = fileSize;
  for (std::size_t i = 0; i < fitting; ++i) {
    const unsigned char* bytes = &stored[i * kEntrySize];
    QxPackageEntry entry;
    entry.unused = wordAt(bytes);
    std::copy(bytes + 4, bytes + 4 + sizeof entry.name - 1, entry.name);
    entry.name[sizeof entry.name - 1] = '\0';
    entry.offset = wordAt(bytes + 36);
    entry.size = wordAt(bytes + 40);
    if (entry.size != 0) firstMember = std::min<std::uint64_t>(firstMember, entry.offset);
    if (kHeaderSize + (i + 1) * kEntrySize > firstMember) break;
    slot.entries.push_back(entry);
  }
  slot.refused = slot.entries.size() < count;
  slot.damaged = slot.refused || firstMember > kHeaderSize + count * kEntrySize;
  return true;
}

Slot* openSlot(int slot) {
  if (slot < 0 || slot >= kQxPackageSlotCount || !slots[static_cast<std::size_t>(slot)].file) return nullptr;
  return &slots[static_cast<std::size_t>(slot)];
}

// The damaged or missing package: the game goes on without its members.
void tellPackage(const Slot& slot) { QxTellUnloadableFileOnce(slot.path); }

Slot* slotAt(int slot) {
  return slot >= 0 && slot < kQxPackageSlotCount ? &slots[static_cast<std::size_t>(slot)] : nullptr;
}

bool inExtra(const std::string& base, std::string_view extension) {
  return QxExtraHasFiles() && QxFileExists(QxDirectoryPath(QxDirectory::Extra) + base + std::string(extension));
}

}  // namespace

void QxPackageOpen(int slotIndex, const char* name, int kind) {
  if (slotIndex < 0 || slotIndex >= kQxPackageSlotCount) return;
  Slot& slot = slots[static_cast<std::size_t>(slotIndex)];
  slot = Slot{};
  if (!name || std::string_view(name).size() > kQxPackageNameMax) return;
  std::string path = name;
  if (!QxExtEquals(QxPathSplit(path).extension, ".QXO", 1)) path += ".qxo";
  slot.file = QxFileOpen(path);
  if (!slot.file) {
    const std::string fallback = fallbackDirectory(kind) + path;
    if (fallback.size() <= kQxPathMax) slot.file = QxFileOpen(fallback);
    if (slot.file) path = fallback;
  }
  if (!slot.file) {
    // Missing: told only where the game needs what the package holds; a package that a caller
    // merely tries (a scene's textures, found loose as well) is not.
    slot.missing = !QxFilesAreOptional();
    if (slot.missing) slot.path = QxPathSplit(path).directory.empty() ? fallbackDirectory(kind) + path : path;
    return;
  }
  if (!readDirectory(slot)) {
    slot = Slot{};
    slot.path = path;
    return;
  }
  slot.name = name;
  slot.path = path;
}

void QxPackageOpenTexture(const char* name) { QxPackageOpen(kQxPackageTexture, name, kQxPackageTexture); }
void QxPackageOpenImage(const char* name) { QxPackageOpen(kQxPackageImage, name, kQxPackageImage); }
void QxPackageOpenModel(const char* name) { QxPackageOpen(kQxPackageModel, name, kQxPackageModel); }
void QxPackageOpenCreature(const char* name) { QxPackageOpen(kQxPackageCreature, name, kQxPackageCreature); }
void QxPackageOpenCreature2(const char* name) { QxPackageOpen(kQxPackageCreature2, name, kQxPackageCreature2); }

std::string QxPackageGetImageName() { return slots[kQxPackageImage].name; }

std::string QxPackageFilePath(int slotIndex) {
  const Slot* slot = openSlot(slotIndex);
  return slot ? slot->path : std::string();
}

// Slots own their files, so marking them empty also closes anything a previous run left open.
void QxPackageResetAll() { QxPackageCloseAll(); }

void QxPackageCloseAll() {
  for (Slot& slot : slots) slot = Slot{};
}

int QxPackageFind(int slotIndex, std::string_view name, std::string& extension, int kind) {
  std::string lowered(name);
  QxNameToLower(lowered);
  const QxPathParts parts = QxPathSplit(lowered);
  extension = parts.extension;
  if (Slot* asked = slotAt(slotIndex)) asked->defeated = !asked->file && !asked->path.empty();
  Slot* slot = openSlot(slotIndex);
  if (!slot || name.size() > kLongestName || kind < 0 || kind >= static_cast<int>(kKinds.size())) return -1;
  const KindRule& rule = kKinds[static_cast<std::size_t>(kind)];

  bool recognised = false;
  for (std::string_view known : rule.extensions)
    if (!known.empty() && QxExtEquals(parts.extension, known, 1)) recognised = true;

  int index = -1;
  if (recognised) {
    if (inExtra(parts.base, parts.extension)) return -1;
    index = QxPackageSearch(slot->entries, lowered);
  } else {
    for (std::size_t i = 0; i < rule.overrideProbes; ++i)
      if (inExtra(parts.base, rule.extensions[i])) return -1;
    for (std::string_view known : rule.extensions) {
      if (known.empty()) break;
      index = QxPackageSearch(slot->entries, parts.base + std::string(known));
      if (index >= 0) {
        extension = known;
        break;
      }
    }
  }
  if (index < 0) {
    slot->defeated = slot->damaged;
    return -1;
  }
  // A member the directory lists is found even when it cannot be given (it lies outside the file,
  // or the directory is refused): its loader tells the package and looks for no loose file.
  const QxPackageEntry& entry = slot->entries[static_cast<std::size_t>(index)];
  if (std::fseek(slot->file.get(), static_cast<long>(entry.offset), SEEK_SET) != 0) return -1;
  return index;
}

int QxPackageSearch(std::span<const QxPackageEntry> entries, std::string_view name) {
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = static_cast<std::ptrdiff_t>(entries.size()) - 1;
  while (low <= high) {
    const std::ptrdiff_t middle = (low + high) / 2;
    const int order = std::string_view(entries[static_cast<std::size_t>(middle)].name).compare(name);
    if (order > 0)
      high = middle - 1;
    else if (order == 0)
      return static_cast<int>(middle);
    else
      low = middle + 1;
  }
  return -1;
}

void QxPackageTellFailedLookup(int slotIndex, std::string_view name, std::string_view mark) {
  Slot* slot = slotAt(slotIndex);
  if (slot && slot->defeated) {
    if (!QxFilesAreOptional() || !slot->missing) tellPackage(*slot);
    return;
  }
  const QxPathParts parts = QxPathSplit(name);
  const bool placed = !parts.drive.empty() || !parts.directory.empty();
  QxTellMissingFileOnce(placed ? std::string(name) : fallbackDirectory(slotIndex) + std::string(name), mark);
}

void QxPackageTellUnreadableMember(int slotIndex) {
  if (Slot* slot = slotAt(slotIndex); slot && slot->file) tellPackage(*slot);
}

std::FILE* QxPackageFile(int slotIndex) {
  const Slot* slot = openSlot(slotIndex);
  return slot ? slot->file.get() : nullptr;
}

std::optional<QxFileSpan> QxPackageMember(int slotIndex, int index) {
  const Slot* slot = openSlot(slotIndex);
  if (!slot || slot->refused || index < 0 || static_cast<std::size_t>(index) >= slot->entries.size())
    return std::nullopt;
  const QxPackageEntry& entry = slot->entries[static_cast<std::size_t>(index)];
  const auto file = QxFileSpan::rest(slot->file.get());
  return file ? file->part(entry.offset, entry.size) : std::nullopt;
}
