// A text console for debug output. On Linux the process's console is its standard error (or a
// sink that tests install); it keeps the title and the screen-buffer size it was created with.
#pragma once

#include <cstddef>
#include <functional>

#include "library/kro_export.h"

namespace vkt {

struct ConsoleRecord;

using ConsoleSink = std::function<void(const char* text, std::size_t length)>;
// Replaces where console text goes; an empty function restores standard error.
KRO_API void SetConsoleSink(ConsoleSink sink);

class KRO_API CWinColsole {
 public:
  CWinColsole() = default;
  // Copies share the process's one console.
  CWinColsole(const CWinColsole&) = default;
  CWinColsole& operator=(const CWinColsole&) = default;

  // Opens the process's console (or takes the open one) with this title and a screen buffer
  // of width x height characters (each taken as a 16-bit count).
  void CreateConsole(const char* title, int width, int height);
  // Writes the text unchanged, no line end added; nothing without an open console.
  void WriteConsoleA(const char* text);
  // Closes the console for every object that holds it.
  void CloseConsole();

  // The open console's title and size; "" and 0 without one.
  const char* GetTitle() const;
  int GetWidth() const;
  int GetHeight() const;

 private:
  const ConsoleRecord* open() const;
  ConsoleRecord* handle_ = nullptr;
};

}  // namespace vkt
