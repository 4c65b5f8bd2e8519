// Telling a data file the game cannot load, in one form, from the engine and the game alike.
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "platform/files.h"

namespace {
thread_local int optionalFilesDepth = 0;
// Inside a QxOnlyFirstFileTold: whether its first file has been told.
thread_local bool firstFileScope = false;
thread_local bool firstFileTold = false;
// Inside a QxEachFileToldOnce: the files it has told.
thread_local std::set<std::string>* toldOnce = nullptr;
// The files (with their mark) this run has told once.
std::set<std::string> toldThisRun;

// The file as the data folder (the working folder) holds it: a leading ".\" or the working
// folder's own path dropped, as directories built on the working folder give it.
std::string_view unloadableInDataFolder(std::string_view file, const std::string& workingFolder) {
  if (!workingFolder.empty() && file.size() > workingFolder.size() && file.starts_with(workingFolder) &&
      (file[workingFolder.size()] == '\\' || file[workingFolder.size()] == '/'))
    file.remove_prefix(workingFolder.size() + 1);
  if (file.starts_with(".\\")) file.remove_prefix(2);
  return file;
}

// The file as the box names it: spelled as the data folder holds it when it is there (a name is
// asked for case-blind), else as asked.
std::string unloadableShownName(std::string_view file) {
  std::error_code error;
  const std::string workingFolder = std::filesystem::current_path(error).string();
  const std::string_view inFolder = unloadableInDataFolder(file, workingFolder);
  return platform::spellingOnDisk(inFolder).value_or(std::string(inFolder));
}

// Data names are matched case-blind: one file asked for as "Elder.MCB" and as "Elder.mcb" is
// one file told. The second byte of a double-byte character keeps its case.
std::string unloadableSameFileKey(std::string_view shown, std::string_view mark) {
  std::string key(shown);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    if (byte >= 0x80) ++i;
    else if (byte >= 'A' && byte <= 'Z') key[i] = static_cast<char>(byte - 'A' + 'a');
  }
  return key.append(mark);
}

// True when the box was shown, false when a scope held it back.
bool unloadableTell(const std::string& shown, std::string_view mark) {
  if (firstFileScope) {
    if (firstFileTold) return false;
    firstFileTold = true;
  }
  if (toldOnce && !toldOnce->emplace(unloadableSameFileKey(shown, {})).second) return false;
  QxErrorBox("Error to load %s!%s", shown.c_str(), std::string(mark).c_str());
  return true;
}

}  // namespace

void QxTellUnloadableFile(std::string_view file, std::string_view mark) {
  unloadableTell(unloadableShownName(file), mark);
}

std::string QxToldFileName(std::string_view file) { return unloadableShownName(file); }

void QxTellUnloadableFileOnce(std::string_view file, std::string_view mark) {
  const std::string shown = unloadableShownName(file);
  std::string key = unloadableSameFileKey(shown, mark);
  if (toldThisRun.contains(key)) {
    // The one thing this file is part of has its box already: its other files keep quiet.
    if (firstFileScope) firstFileTold = true;
    return;
  }
  if (unloadableTell(shown, mark)) toldThisRun.insert(std::move(key));
}

void QxForgetFilesToldOnce() { toldThisRun.clear(); }

QxEachFileToldOnce::QxEachFileToldOnce() : outer_(toldOnce) {
  if (!outer_) toldOnce = &told_;
}

QxEachFileToldOnce::~QxEachFileToldOnce() {
  if (!outer_) toldOnce = nullptr;
}

QxOptionalFiles::QxOptionalFiles() { ++optionalFilesDepth; }
QxOptionalFiles::~QxOptionalFiles() { --optionalFilesDepth; }

bool QxFilesAreOptional() { return optionalFilesDepth > 0; }

void QxTellMissingFile(std::string_view file, std::string_view mark) {
  if (!QxFilesAreOptional()) QxTellUnloadableFile(file, mark);
}

void QxTellMissingFileOnce(std::string_view file, std::string_view mark) {
  if (!QxFilesAreOptional()) QxTellUnloadableFileOnce(file, mark);
}

QxOnlyFirstFileTold::QxOnlyFirstFileTold() : outer_(!firstFileScope) {
  if (!outer_) return;
  firstFileScope = true;
  firstFileTold = false;
}

QxOnlyFirstFileTold::~QxOnlyFirstFileTold() {
  if (outer_) firstFileScope = false;
}
