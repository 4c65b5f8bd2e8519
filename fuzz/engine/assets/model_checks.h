// What every mesh a model reader accepts must hold; a breach stops the fuzzer.
#pragma once

#include "engine/assets/model_readers.h"
#include "engine/scene/node.h"

inline void checkModelMesh(QxModelMesh mesh) {
  // A mesh needs at least one frame and exactly frames × vertexCount × kQxVertexFloats vertex
  // floats, e.g. 2 frames of 3 vertices hold 6·kQxVertexFloats.
  if (mesh.frames < 1 || mesh.vertexCount < 0 || mesh.materials.size() > kQxModelMaterials ||
      mesh.vertices.size() != std::size_t(mesh.frames) * std::size_t(mesh.vertexCount) * kQxVertexFloats)
    __builtin_trap();
  int walked = 0;
  // Each record the walk visits is counted, so the count can be checked against primitiveCount
  // below.
  QxForEachPrimitiveRecord(mesh.primitives.data(), static_cast<int>(mesh.primitives.size()), mesh.primitiveCount,
                           [&](const QxPrimitiveRecord& record) {
                             ++walked;
                             // Word 1 must stay below the material count.
                             if (record.words[1] >= static_cast<std::int32_t>(mesh.materials.size())) __builtin_trap();
                             // Words 3 up to the record's length must each index a vertex in [0,
                             // vertexCount).
                             for (int i = 3; i < record.length; ++i)
                               if (record.words[i] < 0 || record.words[i] >= mesh.vertexCount) __builtin_trap();
                           });
  // A walk that stops early or visits extra records is a breach.
  if (walked != mesh.primitiveCount) __builtin_trap();
  // Every light-map quad corner must index a vertex, and its page may not be negative.
  for (const QxModelLightMapQuad& quad : mesh.lightMapQuads)
    for (std::int32_t corner : quad.corners)
      if (corner < 0 || corner >= mesh.vertexCount || quad.page < 0) __builtin_trap();
}
