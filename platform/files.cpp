/*
 * Maps data names, with either separator and any case, to Linux paths by walking them component by
 * component and matching each against a sorted listing of its directory, an exact spelling ahead
 * of a case-blind one. Listings sit in one process-wide cache keyed by path, under a mutex, and
 * are read again when the directory's modification time changes. openFile, listDirectory and
 * dataNameInside build on the resolvers; spellingOnDisk walks the raw name itself to keep its
 * separators.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // ASCII only: adding 32 lowers A to Z, and other bytes compare as they are.
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

struct Listing {
  struct timespec modified {};
  std::vector<std::string> names;
};

// Directory listings cached by Linux path and refreshed when the directory changes.
class ListingCache {
 public:
  // The actual name in `folder` matching `component` case-blind, or nullopt.
  std::optional<std::string> match(const std::string& folder, const std::string& component) {
    struct stat info {};
    const std::string path = folder.empty() ? "." : folder;
    // Checked before the lock, so a missing folder, or a file in the middle of a name, fails
    // without touching the cache.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    std::lock_guard lock(mutex_);
    Listing& listing = listings_[path];
    // A cached listing is kept while the directory's modification time, seconds and nanoseconds,
    // is unchanged.
    if (listing.names.empty() || listing.modified.tv_sec != info.st_mtim.tv_sec ||
        listing.modified.tv_nsec != info.st_mtim.tv_nsec) {
      listing.modified = info.st_mtim;
      listing.names = read(path);
    }
    for (const auto& name : listing.names)
      if (name == component) return name;
    // Names are byte-sorted, so the first case-blind match wins: with README and readme on disk,
    // Readme gives README.
    for (const auto& name : listing.names)
      if (sameIgnoringCase(name, component)) return name;
    return std::nullopt;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    listings_.clear();
  }

 private:
  static std::vector<std::string> read(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

ListingCache& cache() {
  static ListingCache instance;
  return instance;
}

struct SplitName {
  std::string root;  // "/" for absolute names, "" for relative ones
  std::vector<std::string> components;
};

// ".\Data\\Maps\x.map" gives no root and the components Data, Maps and x.map: empty parts and "."
// are dropped, while ".." stays for the resolvers.
SplitName split(std::string_view name) {
  SplitName result;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) result.root.assign(1, '/');
  std::string part;
  auto flush = [&] {
    if (!part.empty() && part != ".") result.components.push_back(part);
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return result;
}

std::string join(const std::string& folder, const std::string& component) {
  // An empty folder keeps a relative name relative, and a root of / gets no doubled separator.
  if (folder.empty()) return component;
  if (folder.back() == '/') return folder + component;
  return folder + "/" + component;
}

// Resolves as many leading components as exist; returns the path and how many resolved.
std::pair<std::string, std::size_t> resolvePrefix(const SplitName& split) {
  std::string path = split.root;
  std::size_t resolved = 0;
  for (const auto& component : split.components) {
    if (component == "..") {
      // ".." is joined without a lookup and counts as resolved.
      path = join(path, "..");
    } else {
      auto actual = cache().match(path, component);
      // The walk stops at the first missing component; the count tells callers how far it got.
      if (!actual) break;
      path = join(path, *actual);
    }
    ++resolved;
  }
  return {path, resolved};
}

}  // namespace

std::optional<std::string> resolvePath(std::string_view name) {
  const SplitName parts = split(name);
  auto [path, resolved] = resolvePrefix(parts);
  if (resolved != parts.components.size()) return std::nullopt;
  // A relative name with no components, such as "" or ".\", resolves to the working folder.
  if (path.empty()) path.assign(1, '.');
  return path;
}

std::optional<std::string> spellingOnDisk(std::string_view name) {
  std::string path = !name.empty() && (name.front() == '/' || name.front() == '\\') ? "/" : "";
  std::string spelled;
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find_first_of("\\/", start);
    const std::string component(name.substr(start, end == std::string_view::npos ? end : end - start));
    // Empty, "." and ".." parts need no lookup and keep their spelling; only ".." moves the folder
    // the next lookup uses.
    if (component.empty() || component == "." || component == "..") {
      if (component == "..") path = join(path, component);
      spelled += component;
    } else {
      const auto actual = cache().match(path, component);
      if (!actual) return std::nullopt;
      path = join(path, *actual);
      spelled += *actual;
    }
    if (end == std::string_view::npos) return spelled;
    // "data\MAPS/x" with Data/maps/X on disk gives "Data\maps/X", each separator copied from the
    // name.
    spelled += name[end];
    start = end + 1;
  }
}

std::string resolvePathForWrite(std::string_view name) {
  const SplitName parts = split(name);
  auto [path, resolved] = resolvePrefix(parts);
  // Missing components keep their given spelling, joined with /: "SAVE\game1.sav" with only a
  // folder save gives save/game1.sav.
  for (std::size_t i = resolved; i < parts.components.size(); ++i) path = join(path, parts.components[i]);
  return path.empty() ? "." : path;
}

std::FILE* openFile(std::string_view name, const char* mode) {
  const bool reading = mode && mode[0] == 'r';
  if (reading) {
    auto path = resolvePath(name);
    struct stat info {};
    // Read modes need an existing entry that is not a directory; a directory is refused here
    // rather than left to fopen.
    if (!path || ::stat(path->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
    return std::fopen(path->c_str(), mode);
  }
  // Other modes resolve for writing, so a new file can be created under folders found case-blind.
  return std::fopen(resolvePathForWrite(name).c_str(), mode);
}

std::vector<DirectoryEntry> listDirectory(std::string_view name) {
  std::vector<DirectoryEntry> entries;
  auto path = resolvePath(name);
  if (!path) return entries;
  DIR* dir = ::opendir(path->c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    struct stat info {};
    DirectoryEntry item{entryName, false, 0};
    // When stat fails, the entry keeps directory false, size 0 and attributes 0.
    if (::stat(join(*path, entryName).c_str(), &info) == 0) {
      item.directory = S_ISDIR(info.st_mode);
      item.size = static_cast<std::uint64_t>(info.st_size);
      if (item.directory) item.attributes |= attribute::Directory;
      if (!(info.st_mode & S_IWUSR)) item.attributes |= attribute::ReadOnly;
      if (item.attributes == 0) item.attributes = attribute::Normal;
    }
    entries.push_back(item);
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

void forgetDirectoryListings() { cache().clear(); }

bool dataNameInside(std::string_view folder, std::string_view name) {
  const auto resolvedFolder = resolvePath(folder);
  const auto resolvedName = resolvePath(name);
  if (!resolvedFolder || !resolvedName) return false;
  std::error_code error;
  // canonical follows symbolic links and removes "." and "..", so both paths compare as they
  // really lie.
  const std::filesystem::path home = std::filesystem::canonical(*resolvedFolder, error);
  if (error) return false;
  const std::filesystem::path path = std::filesystem::canonical(*resolvedName, error);
  if (error) return false;
  const std::filesystem::path relative = path.lexically_relative(home);
  // Equal paths give "." and count as inside; a path outside starts with "..", and one with no
  // relative path comes back empty.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace platform
