// Finding loose asset files on disk by the probe orders of each asset kind.
#include <array>

#include "engine/assets/asset_directories.h"
#include "engine/assets/qx_assets.h"

namespace {

struct ProbeOrder {
  std::string_view listExtension;  // empty: the kind has no list files
  std::array<std::string_view, 3> extensions;  // in priority order; empty ones unused
  QxDirectory home;
};

const ProbeOrder kTexture{".lst", {".lbt", ".bmp", ".lbm"}, QxDirectory::Texture};
const ProbeOrder kLbm{".lst", {".lbm"}, QxDirectory::Texture};
const ProbeOrder kImage{".lsi", {".lbi", ".bmp"}, QxDirectory::Image};
const ProbeOrder kModel{{}, {".lb3", ".qx3"}, QxDirectory::Model};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The base less its frame number, when it ends in two digits after at least one other character.
std::optional<std::string_view> frameStem(std::string_view base) {
  if (base.size() < 3 || !isDigit(base[base.size() - 1]) || !isDigit(base[base.size() - 2])) return std::nullopt;
  return base.substr(0, base.size() - 2);
}

// A name found on disk must lie inside the data folders: a name read from a model or a list
// that is absolute or climbs out with "..\" finds nothing, and is not even looked at.
bool existing(const std::string& path) {
  return path.size() <= kQxPathMax && QxInsideDataFolders(path) && QxFileExists(path);
}

// Tries the probe order in one directory.
bool probeIn(std::string& out, const std::string& directory, const QxPathParts& parts, const ProbeOrder& order) {
  if (!order.listExtension.empty()) {
    if (auto stem = frameStem(parts.base);
        stem && existing(directory + std::string(*stem) + std::string(order.listExtension))) {
      out = directory + parts.base + std::string(order.listExtension);
      return true;
    }
  }
  for (std::string_view extension : order.extensions) {
    if (extension.empty()) break;
    std::string candidate = directory + parts.base + std::string(extension);
    if (existing(candidate)) {
      out = std::move(candidate);
      return true;
    }
  }
  return false;
}

int find(std::string& out, std::string_view name, const ProbeOrder& order) {
  if (name.empty() || name.size() > kQxPathMax) return 0;
  if (existing(std::string(name))) {
    out = name;
    return 1;
  }
  const QxPathParts parts = QxPathSplit(name);
  const bool placed = !parts.drive.empty() || !parts.directory.empty();
  const std::string& extra = QxDirectoryPath(QxDirectory::Extra);
  const std::string& home = QxDirectoryPath(order.home);
  if (parts.extension.empty()) {
    if (placed) return probeIn(out, parts.drive + parts.directory, parts, order) ? 1 : 0;
    return probeIn(out, extra, parts, order) || probeIn(out, home, parts, order) ? 1 : 0;
  }
  if (placed) return 0;
  for (const std::string* directory : {&extra, &home}) {
    std::string candidate = *directory + std::string(name);
    if (existing(candidate)) {
      out = std::move(candidate);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int QxFindTextureFile(std::string& out, std::string_view name) { return find(out, name, kTexture); }
int QxFindLbmFile(std::string& out, std::string_view name) { return find(out, name, kLbm); }
int QxFindImageFile(std::string& out, std::string_view name) { return find(out, name, kImage); }
int QxFindModelFile(std::string& out, std::string_view name) { return find(out, name, kModel); }
