// Dialogue-box tests on the real engine, headless: a dialogue file written by the project's
// writer into a scratch folder, and a box over it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_session.h"
#include "engine/core/qx_unloadable.h"
#include "temp_folder.h"
#include "tools/formats/dialog_writer.h"

namespace dialog_test {

template <class Box>
class DialogBoxTest : public ::testing::Test {
 protected:
  void Open(const std::vector<formats::DialogFileEntry>& entries) {
    ASSERT_TRUE(session.started);
    box = std::make_unique<Box>(folder.write("dialog.dlg", formats::dialogFile(entries)));
  }

  ::testing_support::EngineSession session;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  ::testing_support::TempFolder folder;
  std::unique_ptr<Box> box;
};

}  // namespace dialog_test
