/*
 * Replays a timed input script for unattended runs. On the first call to postDueScriptedEvents,
 * the script named by an environment variable is read and fully parsed, and a single malformed
 * line rejects the whole file. The clock starts at that load. Each later call posts, in file
 * order, every event whose time has passed, sending quit through the quit path and everything else
 * to whichever window is first at that moment.
 */
#include "platform/input_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/clock.h"

namespace platform {

namespace {

// Base 0 accepts decimal, 0x hexadecimal and, from strtol, a leading 0 as octal ("010" is 8). Any
// trailing text such as "12px" fails.
bool parseNumber(const std::string& word, long& value) {
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 0);
  return !word.empty() && end && *end == '\0';
}

std::optional<Message> parseEvent(std::istringstream& in, const std::string& event) {
  std::vector<std::string> words;
  // All remaining words are taken, so the exact word counts checked below make extra arguments
  // reject the line.
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<long> numbers;
  auto numbersFrom = [&](std::size_t first) {
    numbers.clear();
    for (std::size_t i = first; i < words.size(); ++i) {
      long value = 0;
      if (!parseNumber(words[i], value)) return false;
      numbers.push_back(value);
    }
    return true;
  };
  if (event == "close" && words.empty()) return Message{0, msg::Close, 0, 0};
  if (event == "quit" && words.empty()) return Message{0, msg::Quit, 0, 0};
  if ((event == "key_down" || event == "key_up" || event == "char") && words.size() == 1 && numbersFrom(0)) {
    const std::uint32_t id = event == "key_down" ? msg::KeyDown : event == "key_up" ? msg::KeyUp : msg::Char;
    // Only the low byte is kept: 0x141 becomes 0x41.
    return Message{0, id, static_cast<std::uintptr_t>(numbers[0] & 0xFF), 0};
  }
  if (event == "mouse_move" && words.size() == 2 && numbersFrom(0))
    return Message{0, msg::MouseMove, 0, packPoint(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]))};
  if ((event == "mouse_down" || event == "mouse_up" || event == "double_click") && words.size() == 3 &&
      (words[0] == "left" || words[0] == "right") && numbersFrom(1)) {
    const bool left = words[0] == "left";
    std::uint32_t id;
    if (event == "mouse_down")
      id = left ? msg::LButtonDown : msg::RButtonDown;
    else if (event == "mouse_up")
      id = left ? msg::LButtonUp : msg::RButtonUp;
    else
      id = left ? msg::LButtonDblClk : msg::RButtonDblClk;
    return Message{0, id, 0, packPoint(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]))};
  }
  return std::nullopt;
}

// loaded is set even when loading fails, so a bad or missing script is reported once and never
// retried.
struct ScriptState {
  bool loaded = false;
  std::vector<ScriptedEvent> events;
  std::size_t next = 0;
  std::int64_t start = 0;
};

ScriptState& state() {
  static ScriptState instance;
  return instance;
}

void load(ScriptState& script) {
  script.loaded = true;
  const char* path = std::getenv("CALVADRINE_INPUT_SCRIPT");
  if (!path || !*path) return;
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  // An unreadable file skips parsing and is reported as such.
  auto events = file ? parseInputScript(text.str(), &error) : std::nullopt;
  if (!events) {
    std::fprintf(stderr, "input script %s: %s\n", path, file ? error.c_str() : "cannot be read");
    return;
  }
  script.events = std::move(*events);
  // Event times count from this load, which happens on the first queue check.
  script.start = performanceCounter();
}

}  // namespace

std::optional<std::vector<ScriptedEvent>> parseInputScript(const std::string& text, std::string* error) {
  std::vector<ScriptedEvent> events;
  std::istringstream lines(text);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string time, event;
    // Blank and comment-only lines are skipped without counting as errors.
    if (!(in >> time)) continue;
    long milliseconds = 0;
    std::optional<Message> message;
    // A negative time, or a time with no event word, leaves message empty and makes the line
    // malformed.
    if (parseNumber(time, milliseconds) && milliseconds >= 0 && (in >> event)) message = parseEvent(in, event);
    if (!message) {
      if (error) *error = "malformed line " + std::to_string(lineNumber);
      return std::nullopt;
    }
    // Events keep file order. Delivery stops at the first event not yet due, so an earlier time
    // written after a later one waits for it.
    events.push_back({static_cast<double>(milliseconds), *message});
  }
  return events;
}

void postDueScriptedEvents() {
  ScriptState& script = state();
  if (!script.loaded) load(script);
  if (script.next >= script.events.size()) return;
  // Counter ticks to milliseconds: at 1,000,000 ticks per second, 250,000 ticks give 250 ms.
  const double elapsed =
      static_cast<double>(performanceCounter() - script.start) * 1000.0 / static_cast<double>(performanceFrequency());
  while (script.next < script.events.size() && script.events[script.next].milliseconds <= elapsed) {
    const Message& m = script.events[script.next++].message;
    // The message's window field is ignored; quit takes the quit path and all other events go to
    // firstWindow() at delivery.
    if (m.id == msg::Quit)
      postQuitMessage(0);
    else
      postMessage(firstWindow(), m.id, m.wParam, m.lParam);
  }
}

}  // namespace platform
