// A loaded creature model: the tables of its file and the engine nodes built from them (one
// base node, one mesh node per part). The binary form is read when the path ends in "MCB"
// (any case), the text form otherwise; a file that is missing or refused leaves the model
// empty and is told with the game's error box once a run (a missing one only when files are not
// optional).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/components/mcb_description.h"
#include "game/components/mcb_model_tables.h"

namespace game {

// The engine nodes of a model, or of a creature's copy of them.
struct McbNodeSet {
  QxNodeHandle base = 0;
  std::vector<QxNodeHandle> rigid;
  std::vector<QxNodeHandle> morph;
};

class McbModelData {
 public:
  McbModelData() = default;
  // Copies the path and loads it.
  explicit McbModelData(std::string path);
  ~McbModelData();
  McbModelData(const McbModelData&) = delete;
  McbModelData& operator=(const McbModelData&) = delete;

  // The checked description of the model file at `path`, read in the form its name gives;
  // none when the file is missing or refused (damaged, or with an action whose frames are not
  // the model's). Nothing is built.
  static std::optional<McbDescription> ReadDescription(const std::string& path);
  // Frees what the model holds, then reads its path.
  void Load();
  // Destroys every part node, the base node and the materials no part uses; empties the tables.
  void Free();
  // Builds a checked description into nodes under a new base node, replacing what the model
  // held; false (the model left empty, nothing left behind) when a node cannot be made.
  bool Build(McbDescription description);
  // A model with the same tables and copies of the base node and of every part node (with
  // its own materials), hung as the originals are.
  std::unique_ptr<McbModelData> Clone() const;
  McbNodeSet Nodes() const;
  // Copies of a set of this model's nodes (each with materials of its own), the parts hung
  // under the copied base node or the copies of their parent parts; parts without a texture
  // scroll get clamped texture addressing again.
  McbNodeSet CopyNodes(const McbNodeSet& from) const;

  // 1 with the part's scroll speeds when the scroll table names the part (kind 0 rigid, 1 morph).
  int FindMoveUV(int kind, int index, float* u, float* v) const { return FindMcbScroll(tables_, kind, index, u, v); }
  // Adds every scroll's speeds (times ticks for morph parts, as stored for rigid parts) to the
  // texture coordinates of that part's mesh among the given nodes (a creature's own copies).
  void ScrollUV(int ticks, std::span<const QxNodeHandle> rigidNodes, std::span<const QxNodeHandle> morphNodes) const;

  const std::string& Path() const { return path_; }
  const McbModelTables& Tables() const { return tables_; }
  McbModelTables& Tables() { return tables_; }
  QxNodeHandle BaseNode() const { return baseNode_; }
  // One alpha per part, rigid parts first: the alpha of the part's material.
  const std::vector<float>& PartAlphas() const { return partAlphas_; }
  bool Empty() const { return tables_.rigid.empty() && tables_.morph.empty() && baseNode_ == 0; }

 private:
  std::string path_;
  McbModelTables tables_;
  std::vector<float> partAlphas_;
  QxNodeHandle baseNode_ = 0;
  std::vector<QxHandle> unusedMaterials_;  // made for the file but on no face, so no node frees them
};

// Engine settings of a part by the blend kind of its material (hardware only): 0 additive
// (options 23 = 4, 22 = 1), 1 option 5 = 1, 3 alpha 0.75 with options 23 = 4, 22 = 2;
// other kinds change nothing.
void SetPartBlend(QxNodeHandle node, int kind);
// The base node's mesh: a box from -size to size in x and z and from -size to 9 x size in y.
QxNodeHandle CreateBaseNode(float size);
// A visible axis marker: three lines from the origin along x, y and z of the given lengths,
// in red, green and blue.
QxNodeHandle CreateDummyNode(float x, float y, float z);

}  // namespace game
