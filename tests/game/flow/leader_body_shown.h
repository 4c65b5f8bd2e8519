// Whether the party's field body would be drawn: the creature marked shown, and its base node and
// every node of its limbs that the field draws with their visible flags set.
#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "game/components/pelthorn.h"
#include "game/flow/party.h"

namespace flow_test {

inline bool LeaderBodyShown(const game::Party& party) {
  game::CMPelthorn* body = party.Body();
  if (!body || !body->IsVisible() || !body->BaseNode()) return false;
  std::vector<QxNodeHandle> nodes;
  body->CollectPartNodes(nodes, 1);
  nodes.push_back(body->BaseNode());
  for (QxNodeHandle handle : nodes) {
    const QxNode* node = QxNodeResolve(handle);
    if (!node || !node->visible) return false;
  }
  return !nodes.empty();
}

}  // namespace flow_test
