#include <cstring>
#include <string>
#include <vector>

#include "engine/core/app_frame.h"
#include "engine/core/world.h"
#include "platform/window.h"

namespace {
constexpr int kMaxArguments = 32;
constexpr const char* kWindowClass = "Qx3DCVEXO";
}  // namespace

bool QxAppRegisterWindowClass() {
  platform::WindowClass windowClass;
  windowClass.name = kWindowClass;
  windowClass.proc = QxAppWindowProc;
  windowClass.style = 0x2B;  // vertical and horizontal redraw, double clicks, own device context
  windowClass.background = 0xC8C8C8;
  return platform::registerWindowClass(windowClass);
}

void QxAppUnregisterWindowClass() { platform::unregisterWindowClass(kWindowClass); }

int QxAppEntry(int argc, const char* const* argv, QxGameMain gameMain) {
  const bool classRegistered = QxAppRegisterWindowClass();

  // The argument table: the program name, then each word of the command line; words past
  // the table's 32 entries are ignored.
  std::vector<char*> table;
  auto add = [&table](const char* word) {
    if (table.size() >= kMaxArguments) return;
    const std::size_t length = std::strlen(word);
    char* copy = new char[length + 1];
    std::memcpy(copy, word, length + 1);
    table.push_back(copy);
  };
  add(argc > 0 && argv && argv[0] ? argv[0] : "");
  for (int i = 1; i < argc && argv; ++i)
    if (argv[i] && *argv[i]) add(argv[i]);
  table.push_back(nullptr);

  if (gameMain) gameMain(static_cast<int>(table.size() - 1), table.data());

  if (classRegistered) QxAppUnregisterWindowClass();
  for (char* copy : table) delete[] copy;
  return 0;
}
