// Where assets come from: the ten data directories, the five .QXO package slots and the
// lookup of a named asset, first in the open package of its kind, then as a loose file in the
// override directory, then in the data directory of its kind. Names are case-blind, "\"
// separates directories, package member names are stored in lower case. Failures are results
// (-1 or 0, an empty optional); the loaders tell the player of a lookup that failed as a whole
// through QxPackageTellFailedLookup.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

constexpr std::size_t kQxDirectoryMax = 127;  // longest directory setting, trailing "\" included
constexpr std::size_t kQxPackageNameMax = 127;  // longest package name an opener keeps
constexpr std::size_t kQxPathMax = 259;  // longest path built from a directory and a name

// ---- Open files and the bytes of one asset inside them ----

struct QxFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using QxFileHandle = std::unique_ptr<std::FILE, QxFileCloser>;

// Opens a data file for binary reading through the case-blind resolver; null when it does not open.
QxFileHandle QxFileOpen(std::string_view name);

// A stretch of an open file that holds one asset; every read is checked against it and
// against the bytes the file really has. Offsets count from the start of the stretch.
class QxFileSpan {
 public:
  // The bytes from `start` to the end of the file (its position is kept); nullopt for no file
  // or a start past its end.
  static std::optional<QxFileSpan> rest(std::FILE* file, std::uint64_t start = 0);

  std::FILE* file() const { return file_; }
  std::uint64_t start() const { return start_; }
  std::uint64_t size() const { return size_; }
  // Reads `count` bytes at `offset`; false, with nothing promised in `out`, when any lies outside.
  bool read(std::uint64_t offset, void* out, std::size_t count) const;
  // A little-endian 32-bit word at `offset`.
  bool readU32(std::uint64_t offset, std::uint32_t& value) const;
  bool readI32(std::uint64_t offset, std::int32_t& value) const;
  // The part from `offset` to the end, or the `size` bytes there; nullopt when it does not fit.
  std::optional<QxFileSpan> from(std::uint64_t offset) const;
  std::optional<QxFileSpan> part(std::uint64_t offset, std::uint64_t size) const;

 private:
  QxFileSpan(std::FILE* file, std::uint64_t start, std::uint64_t size) : file_(file), start_(start), size_(size) {}
  std::FILE* file_;
  std::uint64_t start_;
  std::uint64_t size_;
};

// ---- Data directories ----
// Each setter stores the directory with a trailing "\" (an empty text stores ".\"); a null
// text, or one that would not fit in kQxDirectoryMax characters, leaves the setting unchanged.
void QxDirSetTexture(const char* directory);
void QxDirSetImage(const char* directory);
void QxDirSetModel(const char* directory);
void QxDirSetCreature(const char* directory);
void QxDirSetWaves(const char* directory);
void QxDirSetScenes(const char* directory);
void QxDirSetGeneral1(const char* directory);
void QxDirSetGeneral2(const char* directory);
void QxDirSetGeneral3(const char* directory);
// The same for the override directory, then QxDirScanExtra.
void QxDirSetExtra(const char* directory);
// The stored settings, trailing "\" included.
std::string QxDirGetTexture();
std::string QxDirGetImage();
std::string QxDirGetWaves();
// Recomputes the override flag: set when the override directory lists any entry whose
// attribute word is not exactly the plain directory attribute.
void QxDirScanExtra();
// 1 while the override directory holds files: a name found there is never served from a package.
int QxExtraHasFiles();

// ---- Names and paths ----

struct QxPathParts {
  std::string drive;      // "c:" when the second character is ":", else empty
  std::string directory;  // after the drive through the last "\", else empty
  std::string base;       // the file name up to its first "."
  std::string extension;  // from that "." to the end, dot included, else empty
};
// Splits a path; only "\" separates directories.
QxPathParts QxPathSplit(std::string_view path);
// The non-empty parts concatenated in order.
std::string QxPathJoin(const QxPathParts& parts);
// 1 when the texts are equal (with `caseBlind`, after mapping a-z to A-Z), else 0.
int QxExtEquals(std::string_view a, std::string_view b, int caseBlind);
// Maps A-Z to a-z in place; other bytes stay.
void QxNameToLower(std::string& name);
// 1 when the path names a regular file (looked at, not opened); 0 for an empty path, a
// directory, a pipe or a device.
int QxFileExists(std::string_view path);

// Disk probes: each writes the path of the loose file found to `out` and returns 1, else 0.
// The name itself wins when it exists. A bare name is tried with the kind's extensions in the
// override directory, then in the kind's directory; a bare name ending in two digits whose list
// file exists gives the list answer (directory + name + list extension, digits kept).
int QxFindTextureFile(std::string& out, std::string_view name);  // list ".lst"; ".lbt", ".bmp", ".lbm"
int QxFindLbmFile(std::string& out, std::string_view name);      // list ".lst"; ".lbm"
int QxFindImageFile(std::string& out, std::string_view name);    // list ".lsi"; ".lbi", ".bmp"
int QxFindModelFile(std::string& out, std::string_view name);    // ".lb3", ".qx3"

// ---- .QXO packages ----

// Package slots, one per kind; each opener falls back to the directory of its kind.
constexpr int kQxPackageTexture = 0;
constexpr int kQxPackageImage = 1;
constexpr int kQxPackageModel = 2;
constexpr int kQxPackageCreature = 3;
constexpr int kQxPackageCreature2 = 4;
constexpr int kQxPackageSlotCount = 5;

// Asset kinds of a lookup, choosing the extensions looked for and their priority.
constexpr int kQxAssetTexture = 0;      // ".lbt", ".bmp", ".lbm"
constexpr int kQxAssetImage = 1;        // ".lbt", ".lbi", ".bmp"
constexpr int kQxAssetModel = 2;        // ".lb3", ".qx3"
constexpr int kQxAssetCreature = 3;     // ".lbc", ".qxc"
constexpr int kQxAssetCreatureSet = 4;  // ".lss", ".lsk"
constexpr int kQxAssetModelAlso = 5;    // as kind 2
constexpr int kQxAssetLmt = 6;          // ".lmt"
constexpr int kQxAssetLbm = 7;          // ".lbm"

// One 44-byte directory entry of a package, as stored.
struct QxPackageEntry {
  std::uint32_t unused = 0;
  char name[32] = {};  // lower case with extension; always terminated
  std::uint32_t offset = 0;  // of the member's first byte from the start of the package file
  std::uint32_t size = 0;
};

// Opens a package into a slot, closing what the slot held; a null name only closes. A name
// not ending in ".qxo" (case-blind) gains it; one not found as given is tried in the kind's
// directory (any kind above 4: the override directory). A failed open, or a damaged header,
// leaves the slot closed. A directory whose count runs into the members' data or past the file's
// end keeps the entries that lie before the data, but gives none of its members. A package that
// is not there (unless files are optional as it is opened: QxOptionalFiles) or is damaged is told
// once a run, by the lookups it defeats (QxPackageTellFailedLookup, QxPackageTellUnreadableMember).
void QxPackageOpen(int slot, const char* name, int kind);
void QxPackageOpenTexture(const char* name);
void QxPackageOpenImage(const char* name);
void QxPackageOpenModel(const char* name);
void QxPackageOpenCreature(const char* name);
void QxPackageOpenCreature2(const char* name);
// The name the open image package was opened by, as given; empty when closed.
std::string QxPackageGetImageName();
// The file of the package the slot opened (".qxo" added, in the kind's directory when it was
// found there), as the engine tells it; empty when the slot is closed.
std::string QxPackageFilePath(int slot);
// Marks every slot closed and empty (engine start).
void QxPackageResetAll();
// Closes every slot (engine shutdown).
void QxPackageCloseAll();

// Looks a member up by name for an asset kind. Returns the entry index and positions the
// slot's file at the member, with the member's extension (lower case, dot included) in
// `extension`; -1 when the slot is closed, the name is longer than 32 characters, the directory
// does not list the member, or the override directory holds the name. A member listed that lies
// outside the file, or that a refused directory lists, is found, and QxPackageMember does not
// give it: its loader tells the package (QxPackageTellUnreadableMember) and looks no further.
// Tells nothing: after -1 the loader tries the loose file next.
int QxPackageFind(int slot, std::string_view name, std::string& extension, int kind);
// After a lookup of the slot's kind found neither a member nor a loose file: tells the package
// when its damage or its absence defeated the lookup, else the name looked for, in the kind's
// directory unless it has its own, as missing (QxTellMissingFileOnce), `mark` after it. Both are
// told once a run: the game goes on without the asset.
void QxPackageTellFailedLookup(int slot, std::string_view name, std::string_view mark = {});
// A member found that cannot be given or that its reader refused: the package is told, once a run.
void QxPackageTellUnreadableMember(int slot);
// Binary search of sorted entries for a name, byte for byte; the index or -1.
int QxPackageSearch(std::span<const QxPackageEntry> entries, std::string_view name);
// The open file of a slot, or null.
std::FILE* QxPackageFile(int slot);
// The bytes of entry `index` of an open slot; nullopt when there is no such entry, when it lies
// outside the file or when the slot's directory is refused.
std::optional<QxFileSpan> QxPackageMember(int slot, int index);
