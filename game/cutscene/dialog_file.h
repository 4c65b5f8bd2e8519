// A dialogue file, kept open while a dialogue box uses it (little-endian, 32-bit ints):
//   0 magic 0x1234, 4 eight bytes not read, 12 entry count N, 16 four bytes not read,
//   20 N entries of 16 bytes {char name[12], NUL-terminated; int32 text offset from the
//   start of the file}, then the texts. An entry's text runs to the next entry's offset, the
//   last one's to the end of the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::int32_t kDialogFileMagic = 0x1234;
inline constexpr std::size_t kDialogHeaderBytes = 20;
inline constexpr std::size_t kDialogEntryBytes = 16;
inline constexpr std::size_t kDialogEntryNameBytes = 12;

struct DialogFileEntry {
  std::string name;  // at most 12 bytes
  std::int32_t offset = 0;
};

class DialogFile {
 public:
  DialogFile() = default;
  ~DialogFile() { Close(); }
  DialogFile(const DialogFile&) = delete;
  DialogFile& operator=(const DialogFile&) = delete;

  // Opens the file (a data name) and reads its header and entry table. False, with nothing
  // open, for a missing file, another magic, a negative count or a table past the end.
  bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // The path the file was opened with; empty while none is open.
  const std::string& Path() const { return path_; }

  // The first entry whose name equals the wanted one, letter case and one trailing space of
  // either aside; -1 when none.
  int Find(std::string_view wanted) const;
  // The entry's text; nothing when its offset lies outside the file or below its
  // predecessor's, or when it cannot be read.
  std::optional<std::string> ReadText(int index);

  const std::array<std::uint8_t, kDialogHeaderBytes>& Header() const { return header_; }
  const std::vector<DialogFileEntry>& Entries() const { return entries_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  long size_ = 0;
  std::array<std::uint8_t, kDialogHeaderBytes> header_{};
  std::vector<DialogFileEntry> entries_;
};

}  // namespace game
