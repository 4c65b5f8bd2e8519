/*
 * Tests how scene nodes drive the platform mixer's 3D sound. A sound node loads a wave from the
 * waves folder, and its position and distances reach the mixer only at QxSoundCommit3D. Scene
 * units are divided by 100 and y and z swap places, so a node at (100, 20, 300) is heard at (1, 3,
 * 0.2). The listener copies a group node's position and axes. Other node types are refused as
 * sound or listener nodes. The helpers build nodes and reach a sound node's mixer buffer through
 * its wave payload.
 */
#include <gtest/gtest.h>

#include "engine/assets/qx_assets.h"
#include "engine/audio/wave.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;

namespace {

class Sound3D : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    folder.write("waves/hum.wav", formats::writeWave({1, 8000, 16}, formats::pcm16({100, 200})));
    folder.write("waves/buzz.wav", formats::writeWave({1, 8000, 16}, formats::pcm16({300})));
    // The waves directory points at the files written just above, so the loads find them by bare
    // name.
    QxDirSetWaves((folder.path / "waves").string().c_str());
  }

  static QxHandle node(std::uint32_t type) {
    QxNodeBegin(type);
    // A node type is begun first and the node then created from it.
    return QxNodeCreate(0);
  }
  static platform::SoundBufferId buffer(QxHandle sound) {
    // The payload of a sound node that has loaded a wave is a QxWave; the cast assumes that.
    return static_cast<QxWave*>(QxNodeResolve(sound)->payload.get())->buffer;
  }
  static void expectVector(platform::SoundVector actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
  }

  TempFolder folder;
  EngineSession engine;
};

TEST_F(Sound3D, ANodePositionReachesTheListenerSpaceScaledWithYAndZExchanged) {
  const QxHandle sound = node(QX_NODE_SOUND);
  ASSERT_EQ(QxSoundNodeLoadWave(sound, "hum"), 1);
  QxNodeTranslate(sound, 100.0f, 20.0f, 300.0f, 0);
  ASSERT_EQ(QxSoundNodeUpdatePosition(sound), 1);
  ASSERT_EQ(QxSoundNodeSetDistances(sound, 50.0f, 1000.0f), 1);
  const auto before = platform::systemMixer().placement(buffer(sound));
  expectVector(before->position, 0.0f, 0.0f, 0.0f);  // deferred until the commit
  ASSERT_EQ(QxSoundCommit3D(), 1);
  const auto placed = platform::systemMixer().placement(buffer(sound));
  // (100, 20, 300) divided by 100 with y and z swapped gives (1, 3, 0.2).
  expectVector(placed->position, 1.0f, 3.0f, 0.2f);
  expectVector(placed->coneOrientation, 0.0f, 0.0f, -1.0f);  // forward -y becomes -z
  EXPECT_FLOAT_EQ(placed->minDistance, 0.5f);
  // 50 and 1000 scene units are 0.5 and 10.
  EXPECT_FLOAT_EQ(placed->maxDistance, 10.0f);
  // A minimum of 0 keeps the minimum and stores the maximum; a negative one is refused.
  ASSERT_EQ(QxSoundNodeSetDistances(sound, 0.0f, 250.0f), 1);
  // A negative minimum is refused, and the maximum of 300 is not stored either.
  EXPECT_EQ(QxSoundNodeSetDistances(sound, -1.0f, 300.0f), 0);
  ASSERT_EQ(QxSoundCommit3D(), 1);
  EXPECT_FLOAT_EQ(platform::systemMixer().placement(buffer(sound))->minDistance, 0.5f);
  // 250 / 100 = 2.5, while the minimum stays at its earlier 0.5.
  EXPECT_FLOAT_EQ(platform::systemMixer().placement(buffer(sound))->maxDistance, 2.5f);
}

TEST_F(Sound3D, TheListenerFollowsAGroupNodeOnly) {
  const QxHandle group = node(QX_NODE_GROUP);
  QxNodeSetAxes(group, QX_AXIS_POS_X, QX_AXIS_POS_Z);  // facing +x with +z up
  QxNodeTranslate(group, 10.0f, 0.0f, 500.0f, 0);
  ASSERT_EQ(QxSoundListenerFollowNode(group), 1);
  QxSoundCommit3D();
  const auto listener = platform::systemMixer().listener();
  // (10, 0, 500) scaled and swapped gives (0.1, 5, 0).
  expectVector(listener.position, 0.1f, 5.0f, 0.0f);
  expectVector(listener.front, 1.0f, 0.0f, 0.0f);
  expectVector(listener.top, 0.0f, 1.0f, 0.0f);  // up +z becomes +y
  // Turned a quarter about z, the forward +x becomes +y, which the output calls +z.
  QxNodeRotate(group, 2, 90.0f, 1);
  QxSoundListenerFollowNode(group);
  QxSoundCommit3D();
  const auto turned = platform::systemMixer().listener();
  expectVector(turned.position, 0.1f, 5.0f, 0.0f);
  expectVector(turned.front, 0.0f, 0.0f, 1.0f);

  const QxHandle box = node(QX_NODE_BOX);
  QxNodeTranslate(box, 7.0f, 7.0f, 7.0f, 0);
  // A box is refused, and the listener keeps its last position through the next commit.
  EXPECT_EQ(QxSoundListenerFollowNode(box), 0);
  QxSoundCommit3D();
  expectVector(platform::systemMixer().listener().position, 0.1f, 5.0f, 0.0f);
}

TEST_F(Sound3D, ASecondWaveReplacesTheFirstAndOtherNodesAreRefused) {
  const QxHandle sound = node(QX_NODE_SOUND);
  EXPECT_EQ(QxSoundNodePlay(sound, 1), 0);  // no wave yet
  ASSERT_EQ(QxSoundNodeLoadWave(sound, "hum"), 1);
  const auto first = buffer(sound);
  ASSERT_EQ(QxSoundNodePlay(sound, 1), 1);
  ASSERT_EQ(QxSoundNodeLoadWave(sound, "buzz"), 1);
  // Loading a second wave frees the first wave's buffer.
  EXPECT_FALSE(platform::systemMixer().status(first).has_value());  // freed
  EXPECT_TRUE(platform::systemMixer().status(buffer(sound)).has_value());
  EXPECT_EQ(QxSoundNodeLoadWave(sound, "absent"), 0);
  // The failed load has also dropped "buzz", so stop finds no wave.
  EXPECT_EQ(QxSoundNodeStop(sound), 0);  // the failed load left no wave
  const QxHandle group = node(QX_NODE_GROUP);
  EXPECT_EQ(QxSoundNodeLoadWave(group, "hum"), 0);
  EXPECT_EQ(QxSoundNodeUpdatePosition(group), 0);
  // A sound node's wave goes with the node.
  ASSERT_EQ(QxSoundNodeLoadWave(sound, "hum"), 1);
  const auto last = buffer(sound);
  QxNodeDestroy(sound);
  // Destroying the node frees its wave's buffer.
  EXPECT_FALSE(platform::systemMixer().status(last).has_value());
}

}  // namespace
