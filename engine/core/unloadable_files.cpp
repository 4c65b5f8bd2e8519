// Telling a data file the game cannot load, in one form, from the engine and the game alike.
#include <string>

#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"

namespace {
thread_local int optionalFilesDepth = 0;
// Inside a QxOnlyFirstFileTold: whether its first file has been told.
thread_local bool firstFileScope = false;
thread_local bool firstFileTold = false;
}  // namespace

void QxTellUnloadableFile(std::string_view file, std::string_view mark) {
  if (firstFileScope) {
    if (firstFileTold) return;
    firstFileTold = true;
  }
  if (file.starts_with(".\\")) file.remove_prefix(2);
  QxErrorBox("Error to load %s!%s", std::string(file).c_str(), std::string(mark).c_str());
}

QxOptionalFiles::QxOptionalFiles() { ++optionalFilesDepth; }
QxOptionalFiles::~QxOptionalFiles() { --optionalFilesDepth; }

bool QxFilesAreOptional() { return optionalFilesDepth > 0; }

void QxTellMissingFile(std::string_view file, std::string_view mark) {
  if (!QxFilesAreOptional()) QxTellUnloadableFile(file, mark);
}

QxOnlyFirstFileTold::QxOnlyFirstFileTold() : outer_(!firstFileScope) {
  if (!outer_) return;
  firstFileScope = true;
  firstFileTold = false;
}

QxOnlyFirstFileTold::~QxOnlyFirstFileTold() {
  if (outer_) firstFileScope = false;
}
