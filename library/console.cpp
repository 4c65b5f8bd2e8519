/*
 * Keeps one console record for the whole process and one replaceable output sink, each a
 * function-local static. CreateConsole fills the shared record and points the object at it, and
 * copies hold the same pointer. Because of this, a second CreateConsole changes the title and size
 * for every holder, and CloseConsole closes the console for all of them. Writes go to the sink
 * under a mutex, or, flushed, to standard error when the sink is empty.
 */
#include "library/console.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace vkt {

struct ConsoleRecord {
  bool open = false;
  std::string title;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

namespace {
std::mutex sinkMutex;
ConsoleSink& sink() {
  static ConsoleSink instance;
  return instance;
}
ConsoleRecord& processConsole() {
  static ConsoleRecord console;
  return console;
}
}  // namespace

void SetConsoleSink(ConsoleSink replacement) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(replacement);
}

void CWinColsole::CreateConsole(const char* title, int width, int height) {
  ConsoleRecord& console = processConsole();
  console.open = true;
  console.title = title ? title : "";
  console.width = static_cast<std::int16_t>(width);
  console.height = static_cast<std::int16_t>(height);
  handle_ = &console;
}

void CWinColsole::WriteConsoleA(const char* text) {
  if (!open() || !text) return;
  const std::size_t length = std::strlen(text);
  std::lock_guard lock(sinkMutex);
  if (sink()) {
    sink()(text, length);
  } else {
    std::fwrite(text, 1, length, stderr);
    std::fflush(stderr);
  }
}

void CWinColsole::CloseConsole() {
  // Resetting the shared record, not just this pointer, is what makes open() return null for every
  // other holder.
  if (handle_) *handle_ = ConsoleRecord{};
  handle_ = nullptr;
}

const ConsoleRecord* CWinColsole::open() const { return handle_ && handle_->open ? handle_ : nullptr; }

const char* CWinColsole::GetTitle() const { return open() ? handle_->title.c_str() : ""; }
int CWinColsole::GetWidth() const { return open() ? handle_->width : 0; }
int CWinColsole::GetHeight() const { return open() ? handle_->height : 0; }

}  // namespace vkt
