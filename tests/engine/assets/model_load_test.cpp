#include "model_fixture.h"
#include "engine/core/qx_unloadable.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/qxo_writer.h"

namespace {

using model_test::bytesOf;
using model_test::meshOf;

// A binary model of one vertex and a text model of two, so a load shows which one it took.
std::vector<std::uint8_t> binaryModel() {
  formats::Lb3Model model;
  model.perFrame = 1;
  model.vertices.assign(8, 0.0f);
  return formats::lb3Model(model);
}
const std::string kTextModel = "BeginObject 1 text\nv 0 0 0\nv 1 1 1\nEndObject\n";

class ModelLoading : public model_test::Models {
 protected:
  int verticesOf(QxNodeHandle node) { return meshOf(node) ? meshOf(node)->vertexCount : -1; }
};

TEST_F(ModelLoading, PackageBinaryBeforeTextAndLooseOverrideFirst) {
  write("models.qxo", formats::qxoPackage({{"ship.qx3", bytesOf(kTextModel)}, {"ship.lb3", binaryModel()},
                                           {"boat.qx3", bytesOf(kTextModel)}}));
  QxPackageOpenModel("models");
  EXPECT_EQ(verticesOf(QxModelLoad(0, "ship")), 1);
  EXPECT_EQ(verticesOf(QxModelLoad(0, "SHIP.QX3")), 2);
  EXPECT_EQ(verticesOf(QxModelLoad(0, "boat")), 2);

  // A loose text model in the override directory wins over the package's binary one.
  write("extra/ship.qx3", bytesOf(kTextModel));
  QxDirSetExtra(".\\extra");
  EXPECT_EQ(verticesOf(QxModelLoad(0, "ship")), 2);
}

TEST_F(ModelLoading, LooseFilesByExtensionFromTheModelDirectory) {
  write("models/crate.lb3", binaryModel());
  write("models/crate.qx3", bytesOf(kTextModel));
  write("models/barrel.qx3", bytesOf(kTextModel));
  write("models/odd.txt", bytesOf(kTextModel));
  QxDirSetModel(".\\models");
  EXPECT_EQ(verticesOf(QxModelLoad(0, "crate")), 1);
  EXPECT_EQ(verticesOf(QxModelLoad(0, "barrel")), 2);
  EXPECT_TRUE(engine.boxes.boxes.empty());
  // A model not found, or found in no model form, is told with its name, once a run; one the
  // caller can do without is not.
  EXPECT_EQ(QxModelLoad(0, "odd.txt"), 0u);
  EXPECT_EQ(QxModelLoad(0, "absent"), 0u);
  {
    const QxOptionalFiles canDoWithout;
    EXPECT_EQ(QxModelLoad(0, "absent"), 0u);
  }
  std::vector<std::string> texts;
  for (const auto& box : engine.boxes.boxes) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error to load models\\odd.txt!(M01)", "Error to load models\\absent!(M01)"}));
}

TEST_F(ModelLoading, TextMemberIsReadOnlyUpToItsSize) {
  // Without a line end after its face, the first member runs straight into the next one.
  const std::string first = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 3 -1 0 1 2";
  const std::string second = " 5\nv 9 9 9\nv 9 9 9\nv 9 9 9\n";
  write("models.qxo", formats::qxoPackage({{"a.qx3", bytesOf(first)}, {"b.qx3", bytesOf(second)}}));
  QxPackageOpenModel("models");
  const QxNodeHandle node = QxModelLoad(0, "a");
  ASSERT_NE(node, 0u);
  EXPECT_EQ(verticesOf(node), 3);
  EXPECT_EQ(model_test::recordsOf(node).size(), 1u);
}

// Members cut inside the package, and a member the directory places past the file's end: each
// lookup ends in the package, which is told once a run, and no loose model of the name is read.
TEST_F(ModelLoading, DamagedPackageMembersAreToldByTheirPackageOnceARun) {
  std::vector<std::uint8_t> damaged = binaryModel();
  damaged.resize(damaged.size() - 5);
  std::vector<std::uint8_t> package =
      formats::qxoPackage({{"hull.lb3", damaged}, {"keel.lb3", damaged}, {"mast.lb3", binaryModel()}});
  package[16 + 2 * 44 + 36] = 0xF0;  // the mast's offset far past the end
  write("models.qxo", package);
  write("mast.lb3", binaryModel());
  QxPackageOpenModel("models");
  remember();
  EXPECT_EQ(QxModelLoad(0, "hull"), 0u);
  EXPECT_EQ(QxModelLoad(0, "keel"), 0u);
  QxPackageOpenModel("models");
  expectRefusedCleanly(QxModelLoad(0, "mast"), "models.qxo", "damaged members, opened again", "");
}

}  // namespace
