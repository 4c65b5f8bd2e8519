// Cut-scene tests: the started engine on the manual clock in a scratch working folder, scene
// files written by the cut-scene writer into "scripts", a holder with the game's directories,
// and a dialogue box stand-in that records what the dialogue actor asks of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/components/creature_fixture.h"
#include "game/components/mcb_sample.h"
#include "game/cutscene/actor_types.h"
#include "game/cutscene/dialog_actor.h"
#include "game/cutscene/scene_player_holder.h"
#include "tools/formats/cutscene_writer.h"

namespace cutscene_test {

using formats::SpActor;
using formats::SpKey;
using formats::SpScene;

// Records the dialogue actor's calls; busy from a start until the test ends it.
struct DialogBoxLog {
  // Each start, decor, colour, back, modes, position, hide and kind call is added as one line of
  // text in call order, such as "talk E01" or "colour 10 20 30". The factory also adds "open
  // <path>". Tests compare against these exact strings.
  std::vector<std::string> calls;
  // Either start sets this to 1, and the box never clears it. IsBusy reports it, so a test must
  // set it back to 0 itself.
  int busy = 0;
  // Returned as is by ChosenValue; it stays -1 until a test sets it.
  int chosen = -1;
  // Keeps only the last SetWaitingMark value; the call is not added to calls.
  int waitingMark = 0;
  // Counts Step calls. Step returns the new count, so its first call returns 1.
  int steps = 0;
};

class RecordingDialogBox : public game::CutsceneDialogBox {
 public:
  // The log is shared, so it outlives every box the holder destroys and the test can still read
  // it.
  explicit RecordingDialogBox(std::shared_ptr<DialogBoxLog> log) : log_(std::move(log)) {}
  int StartExDefault(const char* entry, const char*) override { return start("talk " + std::string(entry)); }
  int StartChoiceDefault(const char* entry, const char*) override { return start("ask " + std::string(entry)); }
  void ShowDecor(int show) override { log_->calls.push_back("decor " + std::to_string(show)); }
  void SetWaitingMark(int on) override { log_->waitingMark = on; }
  void SetDefaultTextColour(int r, int g, int b) override { log_->calls.push_back(rgb("colour", r, g, b)); }
  void SetTextBackColour(int r, int g, int b) override { log_->calls.push_back(rgb("back", r, g, b)); }
  // Uses the three-number helper, giving for example "modes 1 0 0". It always returns 0.
  int SetModes(int kind, int waitMode, int instant) override {
    log_->calls.push_back(rgb("modes", kind, waitMode, instant));
    return 0;
  }
  int SetPosition(int x, int y) override {
    log_->calls.push_back("position " + std::to_string(x) + " " + std::to_string(y));
    return 0;
  }
  int IsBusy() override { return log_->busy; }
  int ChosenValue() override { return log_->chosen; }
  void Animate() override {}
  int Step(int) override { return ++log_->steps; }
  void Hide() override { log_->calls.push_back("hide"); }
  void SetKind(int kind) override { log_->calls.push_back("kind " + std::to_string(kind)); }

 private:
  // Both starts record their call, mark the box busy and return 1.
  int start(const std::string& call) {
    log_->calls.push_back(call);
    log_->busy = 1;
    return 1;
  }
  // Joins the label and three numbers with single spaces, e.g. "back 0 0 0".
  static std::string rgb(const char* what, int r, int g, int b) {
    return std::string(what) + " " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
  }
  std::shared_ptr<DialogBoxLog> log_;
};

inline SpActor actor(int type, const std::string& name, std::vector<SpKey> keys = {}) {
  SpActor a;
  a.type = type;
  a.name = name;
  a.keys = std::move(keys);
  return a;
}
inline SpActor creature(const std::string& name, std::vector<SpKey> keys = {}) {
  SpActor a = actor(game::kActorCreature, name, std::move(keys));
  // The file that writeWalker puts in the "creature" folder.
  a.file = "walker.MCB";
  return a;
}
inline SpActor viewport(const std::string& name, int order, const std::string& camera) {
  SpActor a = actor(game::kActorViewport, name);
  // These two values are set to 1.0 and 0.5; a test can compare them with the framed scene's
  // viewport, which uses 1.0 and 1.0.
  a.values[2] = 1.0f;
  a.values[3] = 0.5f;
  a.order = order;
  a.camera = camera;
  return a;
}

class CutsceneTest : public creature_test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    holder = std::make_unique<game::ScenePlayerHolder>();
    // The lambda captures the shared log by value. Each box the holder asks for first logs "open
    // <path>" and then writes into that same log.
    holder->SetDialogBoxFactory([log = dialogLog](const std::string& path) {
      log->calls.push_back("open " + path);
      return std::make_unique<RecordingDialogBox>(log);
    });
  }
  void TearDown() override {
    // The holder and its player are released before the base fixture's teardown runs.
    holder.reset();
    CreatureTest::TearDown();
  }

  // Writes the scene as "scripts\<name>.spb" (binary) or ".sp".
  void writeScene(const std::string& name, const SpScene& scene, bool binary) {
    // The flag picks both the extension and the writer: binary gives spbFile, text gives spText.
    if (binary)
      write("scripts/" + name + ".spb", formats::spbFile(scene));
    else
      writeText("scripts/" + name + ".sp", formats::spText(scene));
  }
  // A new player with the game's settings, loading the scene written in that form.
  game::ScenePlayer& play(const SpScene& scene, bool binary = true, const std::string& name = "scene") {
    writeScene(name, scene, binary);
    // The order is create, then directories, then load. LoadScene takes the bare name plus 1 for
    // binary or 0 for text, and the returned reference lives only as long as the holder's player.
    holder->CreatePlayer(640, 480, nullptr, 0);
    holder->SetDirectories("creature", "resource", "waves", "texture", "scripts");
    holder->LoadScene(name.c_str(), binary ? 1 : 0);
    return *holder->Player();
  }
  void writeWalker() { write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker(), {})); }

  template <class Actor>
  static Actor& find(game::ScenePlayer& player, int type, const char* name) {
    game::SActor* found = player.FindActor(type, name);
    EXPECT_NE(found, nullptr) << name;
    // A dynamic_cast to a reference throws std::bad_cast when the actor is not of the requested
    // type.
    return dynamic_cast<Actor&>(*found);
  }

  // This is built with the fixture object, before SetUp, so the factory lambda can capture it.
  std::shared_ptr<DialogBoxLog> dialogLog = std::make_shared<DialogBoxLog>();
  std::unique_ptr<game::ScenePlayerHolder> holder;
};

}  // namespace cutscene_test
