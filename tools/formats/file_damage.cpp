#include "tools/formats/file_damage.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/wave_file.h"
#include "tools/formats/mcb_writer.h"

namespace formats {

namespace {

// The file's bytes with every read and write checked against their end.
class DamagedBytes {
 public:
  explicit DamagedBytes(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  bool holds(std::uint64_t at, std::uint64_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  std::uint32_t u16(std::size_t at) const { return bytes_[at] | static_cast<std::uint32_t>(bytes_[at + 1]) << 8; }
  std::int32_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
  void putU16(std::size_t at, std::uint16_t value) {
    bytes_[at] = static_cast<std::uint8_t>(value);
    bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  void putU32(std::size_t at, std::uint32_t value) {
    putU16(at, static_cast<std::uint16_t>(value));
    putU16(at + 2, static_cast<std::uint16_t>(value >> 16));
  }
  void putF32(std::size_t at, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(at, bits);
  }
  std::vector<std::uint8_t>& all() const { return bytes_; }

 private:
  std::vector<std::uint8_t>& bytes_;
};

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

// ---- .qxo packages: "qxo " and a zero, the count at 12, 44-byte entries from 16 (flags, a
// 32-byte name, the member's offset and size) ----

constexpr std::size_t kQxoCountAt = 12;
constexpr std::size_t kQxoEntriesAt = 16;
constexpr std::size_t kQxoEntryBytes = 44;

bool isQxoPackage(const DamagedBytes& file) {
  return file.holds(0, kQxoEntriesAt) && std::memcmp(file.all().data(), "qxo \0", 5) == 0;
}

std::string damageQxoCount(DamagedBytes& file) {
  if (!isQxoPackage(file)) return "not a .qxo package";
  file.putU32(kQxoCountAt, 0xffff);
  return "";
}

// ---- .bmp pictures: "BM", the bitmap header's size at 14 and its width at 18 ----

constexpr std::size_t kBmpHeaderSizeAt = 14;
constexpr std::size_t kBmpWidthAt = 18;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;

std::string damageBmpWidth(DamagedBytes& file, std::size_t at, std::uint64_t size) {
  if (size < kBmpWidthAt + 4 || !file.holds(at, size) || file.all()[at] != 'B' || file.all()[at + 1] != 'M' ||
      file.u32(at + kBmpHeaderSizeAt) < kBmpInfoHeaderBytes)
    return "not a .bmp picture";
  file.putU32(at + kBmpWidthAt, 1);
  return "";
}

std::string damagePictureSize(DamagedBytes& file, std::string_view member) {
  if (!isQxoPackage(file)) {
    if (!member.empty()) return "not a .qxo package, whose member " + std::string(member) + " could be damaged";
    return damageBmpWidth(file, 0, file.all().size());
  }
  if (member.empty()) return "a .qxo package: name the member (size:<member>)";
  const std::uint32_t count = file.u32(kQxoCountAt);
  for (std::uint64_t entry = kQxoEntriesAt; entry < kQxoEntriesAt + std::uint64_t{kQxoEntryBytes} * count;
       entry += kQxoEntryBytes) {
    if (!file.holds(entry, kQxoEntryBytes)) return "its directory runs past the end of the file";
    const char* name = reinterpret_cast<const char*>(&file.all()[entry + 4]);
    const std::string_view stored(name, static_cast<std::size_t>(std::find(name, name + 32, '\0') - name));
    if (equalsNoCase(stored, member))
      return damageBmpWidth(file, file.u32(entry + 36), file.u32(entry + 40));
  }
  return "no member " + std::string(member) + " in the package";
}

// ---- .res containers: the section count at 46, 12-byte entries from 48 (the type in the low 15
// bits, 0 the table's end, and bit 15 an index; the section's bytes at 6) ----

constexpr std::size_t kResCountAt = 46;
constexpr std::size_t kResEntriesAt = 48;
constexpr std::size_t kResSectionEntryBytes = 12;
constexpr std::size_t kResSectionSizeAt = 6;
constexpr std::uint16_t kResTypeKeptByNothing = 0x7fff;

// A whole decimal number, its sign allowed.
bool parseNumber(std::string_view text, int& value) {
  const auto [parsedTo, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && parsedTo == text.data() + text.size();
}

// Finds the entry of the container's first section, or of its section of the type named.
std::string findSectionEntry(const DamagedBytes& file, std::string_view wanted, std::size_t& found) {
  int type = 0;
  if (!wanted.empty() && (!parseNumber(wanted, type) || type < 1 || type >= kResTypeKeptByNothing))
    return "no section type: " + std::string(wanted);
  if (!file.holds(0, kResEntriesAt)) return "not a .res container";
  const std::int32_t count = file.i16(kResCountAt);
  if (count < 0 || !file.holds(kResEntriesAt, std::uint64_t{kResSectionEntryBytes} * static_cast<std::uint32_t>(count)))
    return "not a .res container: its section table runs past the end of the file";
  const std::size_t tableEnd = kResEntriesAt + kResSectionEntryBytes * static_cast<std::size_t>(count);
  for (std::size_t entry = kResEntriesAt; entry < tableEnd; entry += kResSectionEntryBytes) {
    const std::uint32_t stored = file.u16(entry) & 0x7fff;
    if (stored == 0) break;
    if (type == 0 || stored == static_cast<std::uint32_t>(type)) {
      found = entry;
      return "";
    }
  }
  return type == 0 ? "the container lists no section" : "no section of type " + std::string(wanted);
}

std::string damageSectionType(DamagedBytes& file, std::string_view wanted) {
  std::size_t entry = 0;
  if (std::string refusal = findSectionEntry(file, wanted, entry); !refusal.empty()) return refusal;
  file.putU16(entry, static_cast<std::uint16_t>((file.u16(entry) & 0x8000) | kResTypeKeptByNothing));
  return "";
}

// The section's size one byte short: its last record (or sub-table) lacks its last byte.
std::string damageSectionSize(DamagedBytes& file, std::string_view wanted) {
  std::size_t entry = 0;
  if (std::string refusal = findSectionEntry(file, wanted, entry); !refusal.empty()) return refusal;
  const std::uint32_t size = file.u16(entry + kResSectionSizeAt);
  if (size == 0) return "the section holds no byte";
  file.putU16(entry + kResSectionSizeAt, static_cast<std::uint16_t>(size - 1));
  return "";
}

// ---- binary .mcb models: the action count and the action table's offset in the header; six
// int32 per action: its frame count (last - first + 1), first and last frame, a third value,
// the loop section's first and last frame ----

constexpr std::size_t kMcbActionBytes = 24;
constexpr std::size_t kMcbFirstFrameAt = 4;
constexpr std::size_t kMcbLastFrameAt = 8;
constexpr std::size_t kMcbLoopFirstAt = 16;
constexpr int kLoopOutsideEveryAction = -2;

// Finds the model's first action.
std::string findFirstAction(const DamagedBytes& file, std::string_view fileName, std::size_t& found) {
  if (!endsWithNoCase(fileName, ".mcb")) return "not a binary .mcb model (a model of another name is read as text)";
  if (!file.holds(0, mcb_header::kSize)) return "not a binary .mcb model: shorter than its header";
  if (file.u16(mcb_header::kActionCount) == 0) return "the model has no action";
  const std::uint32_t actions = file.u32(mcb_header::kOffsetA);
  if (!file.holds(actions, kMcbActionBytes)) return "its actions lie past the end of the file";
  found = actions;
  return "";
}

std::string damageActionFrames(DamagedBytes& file, std::string_view fileName) {
  std::size_t action = 0;
  if (std::string refusal = findFirstAction(file, fileName, action); !refusal.empty()) return refusal;
  // The frame count as a writer writes it for that last frame.
  file.putU32(action, 0u - file.u32(action + kMcbFirstFrameAt));
  file.putU32(action + kMcbLastFrameAt, 0xffffffff);
  return "";
}

std::string damageActionLoop(DamagedBytes& file, std::string_view fileName, std::string_view wanted) {
  int loopFirst = kLoopOutsideEveryAction;
  if (!wanted.empty() && !parseNumber(wanted, loopFirst)) return "no frame: " + std::string(wanted);
  std::size_t action = 0;
  if (std::string refusal = findFirstAction(file, fileName, action); !refusal.empty()) return refusal;
  file.putU32(action + kMcbLoopFirstAt, static_cast<std::uint32_t>(loopFirst));
  return "";
}

// ---- binary scenes: the section count at 18, 16-byte section entries from 20 (the count at 2,
// the data's bytes at 12), then the sections' data in order; the lights are section 7, 72
// bytes each, the colour's red at 44 and the intensity at 56 ----

constexpr std::size_t kSbSectionCountAt = 18;
constexpr std::size_t kSbSectionsAt = 20;
constexpr std::size_t kSbSectionEntryBytes = 16;
constexpr std::int32_t kSbSections = 11;
constexpr std::size_t kSbLightSection = 7;
constexpr std::size_t kSbLightBytes = 72;
constexpr std::size_t kSbLightRedAt = 44;
constexpr std::size_t kSbLightIntensityAt = 56;
constexpr float kWarmRed = 1.5f;

// Finds the scene's first light past the sections before it.
std::string findFirstLight(const DamagedBytes& file, std::string_view fileName, std::size_t& found) {
  if (!fileName.empty() && lowerCase(fileName.back()) == 's') return "a scene in the text form (its name ends in s)";
  if (!file.holds(0, kSbSectionsAt)) return "not a binary scene";
  const std::int32_t sections = file.i16(kSbSectionCountAt);
  if (sections < kSbSections ||
      !file.holds(kSbSectionsAt, std::uint64_t{kSbSectionEntryBytes} * static_cast<std::uint32_t>(sections)))
    return "not a binary scene: its section table does not fit";
  const auto entry = [](std::size_t section) { return kSbSectionsAt + kSbSectionEntryBytes * section; };
  if (file.i16(entry(kSbLightSection) + 2) <= 0) return "the scene has no light";
  std::uint64_t light = entry(static_cast<std::size_t>(sections));
  for (std::size_t section = 0; section < kSbLightSection; ++section) light += file.u32(entry(section) + 12);
  if (!file.holds(light, kSbLightBytes)) return "its lights lie past the end of the file";
  found = static_cast<std::size_t>(light);
  return "";
}

std::string damageLightField(DamagedBytes& file, std::string_view fileName, std::size_t field, float value) {
  std::size_t light = 0;
  if (std::string refusal = findFirstLight(file, fileName, light); !refusal.empty()) return refusal;
  file.putF32(light + field, value);
  return "";
}

// ---- .wav files: the chunks found as the game's reader finds them; a chunk's size is the
// 32-bit word before its data, and its data is padded to even ----

constexpr std::size_t kWaveBlockAlignAt = 12;
constexpr std::size_t kChunkSizeBefore = 4;

// The samples' chunk and the bytes of one sample of every channel.
std::string findWaveData(const DamagedBytes& file, platform::WaveChunks& chunks, std::uint32_t& blockAlign) {
  std::string error;
  const auto found = platform::locateWaveChunks(file.all(), &error);
  if (!found) return "not a .wav file: " + error;
  chunks = *found;
  blockAlign = file.u16(chunks.formatAt + kWaveBlockAlignAt);
  return "";
}

// The data chunk one byte short, so that it ends in part of a sample; the byte left over stays
// as the chunk's pad byte, the RIFF size as it was.
std::string damageWavePartialSample(DamagedBytes& file) {
  platform::WaveChunks chunks;
  std::uint32_t blockAlign = 0;
  if (std::string refusal = findWaveData(file, chunks, blockAlign); !refusal.empty()) return refusal;
  if (blockAlign < 2) return "every byte is a whole sample (a block align of " + std::to_string(blockAlign) + ")";
  if (chunks.samplesSize == 0) return "its data chunk holds no sample";
  if (chunks.samplesSize % blockAlign != 0) return "its data chunk ends in part of a sample already";
  file.putU32(chunks.samplesAt - kChunkSizeBefore, static_cast<std::uint32_t>(chunks.samplesSize - 1));
  return "";
}

// The data chunk emptied, its bytes (and pad byte) taken out of the file and the RIFF size.
std::string damageWaveEmpty(DamagedBytes& file) {
  platform::WaveChunks chunks;
  std::uint32_t blockAlign = 0;
  if (std::string refusal = findWaveData(file, chunks, blockAlign); !refusal.empty()) return refusal;
  const std::size_t samplesAt = chunks.samplesAt;
  const std::size_t padded = chunks.samplesSize + (chunks.samplesSize & 1);
  const std::size_t removed = std::min(samplesAt + padded, chunks.formEnd) - samplesAt;
  std::vector<std::uint8_t>& bytes = file.all();
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(samplesAt),
              bytes.begin() + static_cast<std::ptrdiff_t>(samplesAt + removed));
  file.putU32(samplesAt - kChunkSizeBefore, 0);
  file.putU32(4, file.u32(4) - static_cast<std::uint32_t>(removed));
  return "";
}

}  // namespace

std::string damageFileBytes(std::string_view damage, std::string_view fileName, std::vector<std::uint8_t>& bytes) {
  const std::size_t colon = damage.find(':');
  const std::string_view name = damage.substr(0, colon);
  const std::string_view detail = colon == std::string_view::npos ? std::string_view{} : damage.substr(colon + 1);
  if (!detail.empty() && name != "type" && name != "short" && name != "loop" && name != "size")
    return "the damage " + std::string(name) + " takes no detail";

  // Each damage refuses before it changes anything.
  const std::vector<std::uint8_t> whole = bytes;
  DamagedBytes file(bytes);
  std::string refusal;
  if (name == "count")
    refusal = damageQxoCount(file);
  else if (name == "type")
    refusal = damageSectionType(file, detail);
  else if (name == "short")
    refusal = damageSectionSize(file, detail);
  else if (name == "frames")
    refusal = damageActionFrames(file, fileName);
  else if (name == "loop")
    refusal = damageActionLoop(file, fileName, detail);
  else if (name == "light")
    refusal = damageLightField(file, fileName, kSbLightIntensityAt, -1.0f);
  else if (name == "warm")
    refusal = damageLightField(file, fileName, kSbLightRedAt, kWarmRed);
  else if (name == "sample")
    refusal = damageWavePartialSample(file);
  else if (name == "empty")
    refusal = damageWaveEmpty(file);
  else if (name == "size")
    refusal = damagePictureSize(file, detail);
  else
    return "no damage " + std::string(damage) + " (" + std::string(kFileDamageNames) + ")";
  if (refusal.empty() && bytes == whole) return "the file is damaged that way already";
  return refusal;
}

}  // namespace formats
