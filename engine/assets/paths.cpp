/*
 * Splits paths into drive, directory, base and extension and joins them back. Compares extensions
 * with optional ASCII case folding and lowercases names. Tests for a regular file through the
 * platform's path resolution.
 */
#include "engine/assets/qx_assets.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

QxPathParts QxPathSplit(std::string_view path) {
  QxPathParts parts;
  // A drive is taken only when the second character is a colon.
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  // Only backslashes separate directories. "C:\a\b.c.d" gives "C:", "\a\", base "b" and extension
  // ".c.d", since the first dot starts the extension.
  if (const auto slash = path.rfind('\\'); slash != std::string_view::npos) {
    parts.directory = path.substr(0, slash + 1);
    path.remove_prefix(slash + 1);
  }
  const auto dot = path.find('.');
  parts.base = path.substr(0, dot);
  if (dot != std::string_view::npos) parts.extension = path.substr(dot);
  return parts;
}

std::string QxPathJoin(const QxPathParts& parts) {
  return parts.drive + parts.directory + parts.base + parts.extension;
}

int QxExtEquals(std::string_view a, std::string_view b, int caseBlind) {
  if (a.size() != b.size()) return 0;
  // Folding covers ASCII letters only; caseBlind 0 compares exactly.
  auto upper = [caseBlind](char c) { return caseBlind && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return 0;
  return 1;
}

void QxNameToLower(std::string& name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

// Looks at the file without opening it: opening a pipe or a device named by data could block.
int QxFileExists(std::string_view path) {
  if (path.empty()) return 0;
  const auto resolved = platform::resolvePath(path);
  std::error_code error;
  // The error_code overload does not throw, so any filesystem error reads as absent.
  return resolved && std::filesystem::is_regular_file(*resolved, error) ? 1 : 0;
}
