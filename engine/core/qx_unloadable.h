// The one place that tells the player of a data file the game needs and cannot load: the
// engine's error box "Error to load <file>!", the file named as the data folder holds it.
// The engine's loaders (pictures, packages, models, waves) tell here where they read, and the
// game tells its own files here too, so every such box has one form and no file is told twice.
#pragma once

#include <set>
#include <string>
#include <string_view>

// Tells the file as the data folder holds it (a leading ".\" or working-folder path dropped; when
// the file is there, each name spelled as on disk, else as asked) with the error box, followed
// by `mark` when given ("(M01)" for a model). Within a QxOnlyFirstFileTold, only the first file
// is told.
void QxTellUnloadableFile(std::string_view file, std::string_view mark = {});
// The file as the boxes above name it, for a box of the game's own about a file (a save not
// written).
std::string QxToldFileName(std::string_view file);

// A file the game goes on without (a picture drawn without, a sound left silent, a model or an
// effect not shown) refuses nothing the player asked: it is told the first time a run of the
// program meets it and not again, however often it is read after (QxEngineInit starts a run).
// A fault that refuses what the player asked (a stage, a battle, a save) is told with
// QxTellUnloadableFile each time he asks. Within a QxOnlyFirstFileTold, a file the run has told
// already stands for the one thing's box: its other files are not told either.
void QxTellUnloadableFileOnce(std::string_view file, std::string_view mark = {});
// The run's files told once are forgotten: a new run tells them again.
void QxForgetFilesToldOnce();

// A file that is not there is told only when the game needs it. While one of these lives on the
// thread, a loader leaves a file it does not find untold: its caller probes for a file it can
// do without, or tries another name after it, and tells for itself once the whole lookup
// fails. A file that is there but cannot be read is told all the same.
class QxOptionalFiles {
 public:
  QxOptionalFiles();
  ~QxOptionalFiles();
  QxOptionalFiles(const QxOptionalFiles&) = delete;
  QxOptionalFiles& operator=(const QxOptionalFiles&) = delete;
};
// True while a QxOptionalFiles lives on the thread.
bool QxFilesAreOptional();
// Tells a file that was looked for and not found, unless files are optional now.
void QxTellMissingFile(std::string_view file, std::string_view mark = {});
// The same for a file the game goes on without: told once a run.
void QxTellMissingFileOnce(std::string_view file, std::string_view mark = {});

// One load that reads a file several times (a scene whose materials share a texture) tells it
// once: while one of these lives on the thread, a file already told is not told again.
class QxEachFileToldOnce {
 public:
  QxEachFileToldOnce();
  ~QxEachFileToldOnce();
  QxEachFileToldOnce(const QxEachFileToldOnce&) = delete;
  QxEachFileToldOnce& operator=(const QxEachFileToldOnce&) = delete;

 private:
  std::set<std::string>* outer_;
  std::set<std::string> told_;
};

// One thing made of several files (the frames of one picture) tells one box: while one of these
// lives on the thread, only the first file told is shown.
class QxOnlyFirstFileTold {
 public:
  QxOnlyFirstFileTold();
  ~QxOnlyFirstFileTold();
  QxOnlyFirstFileTold(const QxOnlyFirstFileTold&) = delete;
  QxOnlyFirstFileTold& operator=(const QxOnlyFirstFileTold&) = delete;

 private:
  bool outer_;
};
