// Model files loaded into the scene as the game loads them: a text (.QX3) or binary (.LB3)
// model read and built into nodes, materials and lightmap sets under a parent node, then
// every node the load made destroyed again. The first input byte chooses the kind; the rest
// is the file. The texture folder holds "stone" (an .LBT and an .LBM) and the lightmap "light"
// for materials and lightmap lines to name.
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/assets/qx_models.h"
#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "support/engine_start.h"
#include "tools/formats/image_writer.h"

namespace {

formats::Picture picture(int width, int height) {
  formats::Picture p{width, height, 8, std::vector<std::uint8_t>(1024, 7), std::vector<std::uint8_t>(width * height, 1)};
  return p;
}

void writeTextures(const FuzzEngine& engine) {
  const auto lbt = formats::lbtImage(picture(4, 4));
  const auto lbm = formats::lbmImage({picture(8, 8), picture(4, 4), picture(2, 2)});
  const auto lmp = formats::lmpFile({{2, std::vector<std::uint8_t>(12, 9)}});
  engine.write("texture/stone.lbt", lbt.data(), lbt.size());
  engine.write("texture/stone.lbm", lbm.data(), lbm.size());
  engine.write("texture/light.lmp", lmp.data(), lmp.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzEngine engine;
  static const bool texturesWritten = (writeTextures(engine), true);
  (void)texturesWritten;
  if (size < 1) return 0;
  const bool binary = data[0] & 1;
  const char* name = binary ? "model.lb3" : "model.qx3";
  engine.write(std::string("model/") + name, data + 1, size - 1);

  std::bitset<5120> before;
  for (std::size_t slot = 0; slot < before.size(); ++slot) before[slot] = g_nodes.slots[slot] != nullptr;
  const int materials = g_materials.live;
  const QxNodeHandle parent = QxBoxCreate(0, nullptr);
  QxModelLoad(parent, name);
  for (std::size_t slot = 0; slot < before.size(); ++slot)
    if (!before[slot] && g_nodes.slots[slot]) QxNodeDestroy(QxNodeHandleOf(g_nodes.slots[slot]));
  if (g_materials.live != materials) __builtin_trap();  // the nodes took their materials with them
  engine.remove(std::string("model/") + name);
  return 0;
}
