// Binds a recording game-command procedure for one test: every system call is counted and
// kept, and answers with the value the test chose.
#pragma once

#include <string>
#include <vector>

#include "game/talk/talk_expr.h"

namespace game::testing_support {

struct RecordedCall {
  int mode;
  std::string command;
  int value;
  bool operator==(const RecordedCall&) const = default;
};

class SystemCallRecorder {
 public:
  SystemCallRecorder() {
    active_ = this;
    SetSystemCallback(&Answer);
  }
  ~SystemCallRecorder() {
    SetSystemCallback(nullptr);
    active_ = nullptr;
  }

  std::vector<RecordedCall> calls;
  SystemCallResult answer{0, 1, 0};

 private:
  static SystemCallResult Answer(SystemCallResult* record, int mode, char* command, int value) {
    active_->calls.push_back({mode, command, value});
    // The game's procedure upper-cases the command text in place.
    for (char* c = command; *c; ++c)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    *record = active_->answer;
    return *record;
  }
  static inline SystemCallRecorder* active_ = nullptr;
};

}  // namespace game::testing_support
