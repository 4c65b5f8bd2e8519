// Model tests: a started engine in a scratch working folder, fixture models copied into it,
// and read-outs of what a load made.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_sandbox.h"
#include "engine/assets/qx_models.h"
#include "engine/core/pools.h"
#include "engine/core/qx_unloadable.h"
#include "engine/scene/node.h"
#include "engine_session.h"

namespace model_test {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<std::uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(CALVADRINE_FIXTURES) + "/models/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline QxMeshPayload* meshOf(QxNodeHandle node) { return QxNodeMesh(QxNodeResolve(node)); }

// The primitive records of a mesh, one vector of words each.
inline std::vector<std::vector<std::int32_t>> recordsOf(QxNodeHandle node) {
  std::vector<std::vector<std::int32_t>> records;
  if (QxMeshPayload* mesh = meshOf(node))
    QxMeshForEachPrimitive(*mesh, [&](const QxPrimitiveRecord& record) {
      records.emplace_back(record.words, record.words + record.length);
    });
  return records;
}

class Models : public assets_test::AssetSandbox {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    AssetSandbox::SetUp();
  }

  // Writes text as a loose file of the working folder and loads it under a fresh root.
  QxNodeHandle loadText(const std::string& text, const std::string& name = "model.qx3") {
    write(name, bytesOf(text));
    return QxModelLoadText(0, name.c_str());
  }
  QxNodeHandle loadBinary(const std::vector<std::uint8_t>& bytes, const std::string& name = "model.lb3") {
    write(name, bytes);
    return QxModelLoadBinary(0, name.c_str());
  }

  // A refused model shows the load message, once, and leaves nothing behind. The file is then
  // forgotten as a new run forgets it, so that the next refusal of the same name is told too.
  void expectRefusedCleanly(QxNodeHandle loaded, const std::string& name, const std::string& why,
                            const std::string& mark = "(M01)") {
    EXPECT_EQ(loaded, 0u) << why;
    EXPECT_EQ(g_nodes.live, nodesBefore) << why;
    EXPECT_EQ(g_materials.live, materialsBefore) << why;
    EXPECT_EQ(g_nodeUnderConstruction, nullptr) << why;
    ASSERT_EQ(engine.boxes.boxes.size(), 1u) << why;
    EXPECT_EQ(engine.boxes.boxes.back().text, "Error to load " + name + "!" + mark) << why;
    engine.boxes.boxes.clear();
    QxForgetFilesToldOnce();
  }
  void remember() {
    nodesBefore = g_nodes.live;
    materialsBefore = g_materials.live;
  }

  testing_support::EngineSession engine;
  int nodesBefore = 0;
  int materialsBefore = 0;
};

}  // namespace model_test
