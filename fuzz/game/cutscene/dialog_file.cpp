// A dialogue file opened by a dialogue box on the headless engine: every entry started,
// parsed and typed out in each kind of box, and as a question with choices.
#include <cstdint>

#include "game/cutscene/dialog_player_ex.h"
#include "support/engine_start.h"
#include "support/input_file.h"

namespace {

// Each character is drawn through the smoothed-text renderer, which is slow: the typing per
// box and the entries per file are capped so that a run stays short.
constexpr int kFuzzDialogCharacters = 256;
constexpr std::size_t kFuzzDialogEntries = 16;

void TypeOut(game::CDialogPlayerEx& box) {
  for (int i = 0; i < kFuzzDialogCharacters && box.IsActive(); ++i) {
    if (box.Waiting()) box.Continue();
    if (!box.TypeNext() && !box.Waiting()) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const FuzzEngine engine;
  game::CDialogPlayerEx box(folder.write("dialog.dlg", data, size));
  const auto& entries = box.File().Entries();
  for (std::size_t i = 0; i < entries.size() && i < kFuzzDialogEntries; ++i) {
    const std::string name = entries[i].name;
    for (int kind = game::kDialogBottom; kind <= game::kDialogBubble; ++kind) {
      if (box.Start(name, kind, game::kDialogWaitForPlayer, 0, "Hero")) TypeOut(box);
      box.Hide();
    }
    if (box.StartChoice(name, game::kDialogBubble, nullptr)) {
      box.Continue();
      box.OnMouseMove(100, 400);
      box.OnClick(100, 400);
    }
    box.Hide();
  }
  return 0;
}
