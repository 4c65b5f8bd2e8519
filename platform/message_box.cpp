/*
 * Shows a message: an installed sink receives it alone; otherwise it is printed to stderr and
 * handed to the backend. Every path returns kMessageBoxOk.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/backend.h"

namespace platform {
namespace {
std::mutex sinkMutex;
MessageBoxSink& sink() {
  static MessageBoxSink instance;
  return instance;
}
}  // namespace

int messageBox(const std::string& caption, const std::string& text) {
  {
    // The lock is held while the sink runs, so a sink that calls messageBox or setMessageBoxSink
    // would block on this non-recursive mutex.
    std::lock_guard lock(sinkMutex);
    if (sink()) {
      sink()(caption, text);
      return kMessageBoxOk;
    }
  }
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  backend().showMessageBox(caption, text);
  return kMessageBoxOk;
}

int messageBox(const std::string& text) { return messageBox(kMessageBoxDefaultCaption, text); }

void setMessageBoxSink(MessageBoxSink replacement) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(replacement);
}

}  // namespace platform
