/*
 * Keeps one directory setting per asset kind in a table of strings. Each setting ends in a
 * backslash and becomes ".\\" the first time it is read while still unset. The setters go through
 * store, which normalises the path and checks its length before replacing the setting. Setting the
 * Extra directory also rescans it, so QxExtraHasFiles answers for whatever was last stored there.
 * QxInsideDataFolders tests a name against the current directory and then against every entry of
 * the table.
 */
#include <array>

#include "engine/assets/asset_directories.h"
#include "engine/assets/qx_assets.h"
#include "platform/files.h"

namespace {
// Indexed by QxDirectory value; an empty string means the setting has not been set yet.
std::array<std::string, 10> directories;
// 1 when the last scan of the Extra directory found an entry that is not a plain subdirectory,
// otherwise 0.
int extraHasFiles = 0;

std::string& setting(QxDirectory which) {
  std::string& text = directories[static_cast<std::size_t>(which)];
  if (text.empty()) text = ".\\";
  return text;
}

void store(QxDirectory which, const char* directory) {
  if (!directory) return;
  // An empty path stands for the current directory, so "" is stored as ".\\".
  std::string text = *directory ? directory : ".";
  if (text.back() != '\\') text += '\\';
  // The backslash is added before this check, so a path of exactly kQxDirectoryMax characters that
  // lacks one is refused and the old setting is kept.
  if (text.size() > kQxDirectoryMax) return;
  setting(which) = std::move(text);
}
}  // namespace

const std::string& QxDirectoryPath(QxDirectory which) { return setting(which); }

void QxDirSetTexture(const char* directory) { store(QxDirectory::Texture, directory); }
void QxDirSetImage(const char* directory) { store(QxDirectory::Image, directory); }
void QxDirSetModel(const char* directory) { store(QxDirectory::Model, directory); }
void QxDirSetCreature(const char* directory) { store(QxDirectory::Creature, directory); }
void QxDirSetWaves(const char* directory) { store(QxDirectory::Waves, directory); }
void QxDirSetScenes(const char* directory) { store(QxDirectory::Scenes, directory); }
void QxDirSetGeneral1(const char* directory) { store(QxDirectory::General1, directory); }
void QxDirSetGeneral2(const char* directory) { store(QxDirectory::General2, directory); }
void QxDirSetGeneral3(const char* directory) { store(QxDirectory::General3, directory); }

void QxDirSetExtra(const char* directory) {
  store(QxDirectory::Extra, directory);
  QxDirScanExtra();
}

// These getters return copies, while QxDirectoryPath returns a reference into the table.
std::string QxDirGetTexture() { return setting(QxDirectory::Texture); }
std::string QxDirGetImage() { return setting(QxDirectory::Image); }
std::string QxDirGetWaves() { return setting(QxDirectory::Waves); }

// Plain subdirectories (the attribute word is exactly the directory attribute) do not count;
// anything else, a read-only subdirectory included, does.
void QxDirScanExtra() {
  extraHasFiles = 0;
  for (const auto& entry : platform::listDirectory(setting(QxDirectory::Extra))) {
    if (entry.attributes != platform::attribute::Directory) {
      extraHasFiles = 1;
      return;
    }
  }
}

int QxExtraHasFiles() { return extraHasFiles; }

bool QxInsideDataFolders(std::string_view name) {
  // The current directory is tried first, then every table entry, and an unset entry is filled
  // with its default on the way.
  if (platform::dataNameInside(".", name)) return true;
  for (std::size_t which = 0; which < directories.size(); ++which)
    if (platform::dataNameInside(setting(static_cast<QxDirectory>(which)), name)) return true;
  return false;
}
