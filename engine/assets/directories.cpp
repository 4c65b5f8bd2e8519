#include <cstring>

#include "engine/assets/qx_directories.h"

namespace {
struct Folder {
  char text[128] = ".\\";
};
Folder texture, image, model, creature, waves, scenes, extra, general1, general2, general3;

// Stores the folder with a trailing backslash, cut to fit the 128-byte field.
void store(Folder& folder, const char* value) {
  if (!value) return;
  std::size_t length = std::strlen(value);
  if (length > sizeof folder.text - 2) length = sizeof folder.text - 2;
  std::memcpy(folder.text, value, length);
  if (length == 0 || folder.text[length - 1] != '\\') folder.text[length++] = '\\';
  folder.text[length] = '\0';
}
}  // namespace

void QxDirSetTexture(const char* folder) { store(texture, folder); }
void QxDirSetImage(const char* folder) { store(image, folder); }
void QxDirSetModel(const char* folder) { store(model, folder); }
void QxDirSetCreature(const char* folder) { store(creature, folder); }
void QxDirSetWaves(const char* folder) { store(waves, folder); }
void QxDirSetScenes(const char* folder) { store(scenes, folder); }
void QxDirSetExtra(const char* folder) { store(extra, folder); }
void QxDirSetGeneral1(const char* folder) { store(general1, folder); }
void QxDirSetGeneral2(const char* folder) { store(general2, folder); }
void QxDirSetGeneral3(const char* folder) { store(general3, folder); }
const char* QxDirGetTexture() { return texture.text; }
const char* QxDirGetImage() { return image.text; }
const char* QxDirGetWaves() { return waves.text; }
const char* QxDirGetExtra() { return extra.text; }

void QxPackageResetAll() {}
void QxPackageCloseAll() {}
