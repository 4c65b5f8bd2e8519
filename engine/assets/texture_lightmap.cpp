// Lightmap page sets: every page of a loose .LMP file as a texture of the file's base name.
#include "engine/assets/texture_image.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "platform/debug_trace.h"

namespace {

// Hands each record made so far to QxTextureRelease and empties the list, so a failure on a later
// page does not leave earlier pages of the set behind.
void releaseAll(std::vector<QxTextureRecord*>& pages) {
  for (QxTextureRecord* page : pages) QxTextureRelease(page);
  pages.clear();
}

}  // namespace

// Works only with a world and the hardware path. A name without an extension gets ".LMP" appended,
// and the caller sees that change because name is passed by reference. Returns 1 with pages
// replaced by one record per page, every record stored under the same base name. Returns 0 and
// leaves pages as they were on any failure.
int QxLightMapLoad(std::string& name, std::vector<QxTextureRecord*>& pages) {
  if (!QxEngineHasWorld() || !g_qx.hardwareRendering) return 0;
  if (QxPathSplit(name).extension.empty()) name += ".LMP";
  std::string path;
  if (!QxFindTextureFile(path, name)) {
    QxTellMissingFileOnce(QxDirGetTexture() + name);
    return 0;
  }
  const std::string base = QxPathSplit(name).base;
  if (base.empty() || base.size() >= kQxTextureNameField) return 0;
  QxFileHandle file = QxFileOpen(path);
  const auto whole = QxFileSpan::rest(file.get());
  const auto read = whole ? QxLmpRead(*whole) : std::nullopt;
  if (!read) {
    QxTellUnloadableFileOnce(path);
    return 0;
  }
  const int code = QxTextureCode();
  std::vector<QxTextureRecord*> made;
  for (const QxLightMapPage& page : *read) {
    // Pages are square, page.size on each side. Texture code 0 or a size QxTextureSizeUsable
    // rejects gives no surface for the page.
    auto surface =
        code == 0 || !QxTextureSizeUsable(page.size, page.size) ? nullptr : QxSurfaceCreate(page.size, page.size, 0, 0, 0);
    auto texture = QxTextureInterface(surface);
    if (!texture || !QxTextureWriteRows(*surface, code, page.pixels.data(), page.size, page.size, false, {})) {
      releaseAll(made);
      return 0;
    }
    auto record = std::make_unique<QxTextureRecord>();
    record->width = record->height = page.size;
    record->system.push_back(std::move(texture));
    // All pages of one file are added under the same base name.
    if (!QxTextureTableAdd(record.get(), base)) {
      platform::debugTrace("No more texture available when loading LightMap.");
      releaseAll(made);
      return 0;
    }
    made.push_back(record.release());
  }
  // pages is assigned only once every page has been made and stored.
  pages = std::move(made);
  return 1;
}
