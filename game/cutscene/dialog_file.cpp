/*
 * Opens a dialogue file, checks its header, reads the whole entry table into memory and keeps the
 * handle so entry texts can be read on demand. Find matches names loosely. ReadText seeks to an
 * entry's offset and bounds the read by the next entry's offset or the file size. Each failure in
 * Open closes the file, so the object ends up empty rather than half loaded.
 */
#include "game/cutscene/dialog_file.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "game/components/byte_cursor.h"
#include "platform/files.h"

namespace game {
namespace {

// The name without one trailing space, lower-cased.
std::string DialogNameKey(std::string_view name) {
  // Only one space is dropped: "abc  " keys as "abc ".
  if (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

bool DialogFile::Open(std::string_view wanted) {
  const std::string path(wanted);  // the path may be this file's own, which Close clears
  Close();
  file_ = platform::openFile(path, "rb");
  if (!file_) return false;
  // The size is taken first so that the table and every text can be checked against it.
  if (std::fseek(file_, 0, SEEK_END) != 0 || (size_ = std::ftell(file_)) < 0 || std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fread(header_.data(), 1, header_.size(), file_) != header_.size()) {
    Close();
    return false;
  }
  ByteCursor header(header_);
  const std::int32_t magic = header.I32();
  header.Skip(8);
  const std::int32_t count = header.I32();
  // Computed in 64 bits so a large count cannot overflow; for example a count of 3 needs 48 table
  // bytes after the 20-byte header.
  const auto tableBytes = static_cast<long long>(count) * static_cast<long long>(kDialogEntryBytes);
  if (magic != kDialogFileMagic || count < 0 || static_cast<long long>(kDialogHeaderBytes) + tableBytes > size_) {
    Close();
    return false;
  }
  std::vector<std::uint8_t> table(static_cast<std::size_t>(tableBytes));
  if (std::fread(table.data(), 1, table.size(), file_) != table.size()) {
    Close();
    return false;
  }
  path_ = path;
  ByteCursor cursor(table);
  entries_.resize(static_cast<std::size_t>(count));
  for (DialogFileEntry& entry : entries_) {
    std::array<char, kDialogEntryNameBytes> name{};
    cursor.Bytes(std::span<char>(name));
    // The name stops at its first NUL, or keeps all 12 bytes when there is none.
    entry.name.assign(name.data(), static_cast<std::size_t>(std::find(name.begin(), name.end(), '\0') - name.begin()));
    entry.offset = cursor.I32();
  }
  return true;
}

void DialogFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  path_.clear();
  header_ = {};
  entries_.clear();
}

int DialogFile::Find(std::string_view wanted) const {
  const std::string key = DialogNameKey(wanted);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (DialogNameKey(entries_[i].name) == key) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> DialogFile::ReadText(int index) {
  if (!file_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return std::nullopt;
  const auto at = static_cast<std::size_t>(index);
  const long start = entries_[at].offset;
  // Example: with offsets 100 and 160, entry 0 is the 60 bytes from 100 to 159.
  const long end = at + 1 < entries_.size() ? entries_[at + 1].offset : size_;
  if (start < 0 || start > size_ || end > size_ || end < start) return std::nullopt;
  std::string text(static_cast<std::size_t>(end - start), '\0');
  if (std::fseek(file_, start, SEEK_SET) != 0 || std::fread(text.data(), 1, text.size(), file_) != text.size())
    return std::nullopt;
  return text;
}

}  // namespace game
