// Small creature models for the model and creature tests, built with the project's .MCB writer.
#pragma once

#include <cmath>
#include <string>

#include "tools/formats/mcb_writer.h"

namespace mcb_sample {

inline formats::McbVertex vertex(float x, float y, float z, float u = 0.0f, float v = 0.0f) {
  formats::McbVertex out;
  out.position[0] = x;
  out.position[1] = y;
  out.position[2] = z;
  out.normal[2] = 1.0f;
  out.uv[0] = u;
  out.uv[1] = v;
  return out;
}

// A translation frame: identity rotation, moved to (x, y, z).
inline formats::McbMatrix moved(float x, float y, float z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }

inline formats::McbMaterial material(const std::string& texture, float alpha = 1.0f, std::int32_t blend = 2) {
  formats::McbMaterial out;
  out.texture = texture;
  out.alpha = alpha;
  out.blendKind = blend;
  out.diffuse[0] = 0.5f;
  out.specular[1] = 0.25f;
  return out;
}

// A square of two triangles on the part's material 0 (and 1 for the second when it has two).
inline void square(std::vector<formats::McbVertex>& vertices, std::vector<formats::McbFace>& faces, int materials) {
  vertices = {vertex(0, 0, 0, 0, 0), vertex(1, 0, 0, 1, 0), vertex(1, 1, 0, 1, 1), vertex(0, 1, 0, 0, 1)};
  faces = {{0, {0, 1, 2}}, {materials > 1 ? 1 : 0, {0, 2, 3}}};
}

// Key k of the square morph part: its corners raised by k and with normals along +z.
inline std::vector<formats::McbKeyVertex> squareKey(float k) {
  std::vector<formats::McbKeyVertex> key(4);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int v = 0; v < 4; ++v) {
    key[static_cast<std::size_t>(v)].position[0] = corners[v][0];
    key[static_cast<std::size_t>(v)].position[1] = corners[v][1];
    key[static_cast<std::size_t>(v)].position[2] = k;
    key[static_cast<std::size_t>(v)].normal[2] = 1.0f;
  }
  return key;
}

// "ogre": three frames; a body with two materials (the second colour-keyed on blue), a dummy
// hand, and a morph face with three keys whose frames show keys 0, 1.5 and 2; two actions
// and a texture scroll on the face.
inline formats::McbModel ogre(std::int32_t keyNormalDivisor = 0) {
  formats::McbModel model;
  model.name = "ogre";
  model.frames = 3;
  model.actions = {{0, 2, 7, 0, 1}, {1, 2, 0, 1, 2}};
  model.rootMovement = {{0, 0, 0}, {0, -2, 0.5f}, {1, -4, 1}};

  formats::McbRigidPart body;
  body.name = "body";
  body.materials = {material("skin", 0.5f, 1), material("kEye")};
  body.materials[1].key[2] = 255;
  body.materials[1].faceValue = 1;
  square(body.vertices, body.faces, 2);
  body.frames = {moved(0, 0, 0), moved(1, 0, 0), moved(2, 0, 0)};
  body.pivot[1] = 3.0f;

  formats::McbRigidPart hand;
  hand.name = "hand";
  hand.dummy = true;
  hand.frames = {moved(0, 0, 5), moved(0, 1, 5), moved(0, 2, 5)};

  formats::McbMorphPart face;
  face.name = "mface";
  face.keyNormalDivisor = keyNormalDivisor;
  face.materials = {material("face")};
  square(face.vertices, face.faces, 1);
  for (formats::McbVertex& v : face.vertices) v.normal[0] = v.normal[1] = v.normal[2] = 0.5f;
  face.keys = {squareKey(0), squareKey(1), squareKey(2)};
  face.frameWeights = {0.0f, 1.5f, 2.0f};
  face.scroll = formats::McbScroll{0.25f, -0.5f};

  model.rigid = {body, hand};
  model.morph = {face};
  return model;
}

// "walker": 30 frames for the creature tests. The body is moved to x = frame; the face
// (keys k at height k, even keys with normals along +z and odd ones along +y when the keys
// carry normals) shows key frame / 2; the root walks 2 along -y per frame.
// Actions: 0 frames 0-9 (loop 2-5), 1 frames 10-20 (loop 12-15), 2 frames 21-29, 3 frames
// 10-20 with its loop section 5-29 outside them.
inline formats::McbModel walker(std::int32_t keyNormalDivisor = 0) {
  constexpr int kFrames = 30;
  formats::McbModel model;
  model.name = "walker";
  model.frames = kFrames;
  model.actions = {{0, 9, 0, 2, 5}, {10, 20, 0, 12, 15}, {21, 29, 0, 21, 29}, {10, 20, 0, 5, 29}};
  formats::McbRigidPart body;
  body.name = "body";
  body.materials = {material("skin")};
  square(body.vertices, body.faces, 1);
  formats::McbRigidPart hand;
  hand.name = "hand";
  hand.dummy = true;
  formats::McbMorphPart face;
  face.name = "mface";
  face.keyNormalDivisor = keyNormalDivisor;
  face.materials = {material("face")};
  square(face.vertices, face.faces, 1);
  for (int k = 0; k <= kFrames / 2; ++k) {
    std::vector<formats::McbKeyVertex> key = squareKey(static_cast<float>(k));
    if (k % 2)
      for (formats::McbKeyVertex& v : key) {
        v.normal[1] = 1.0f;
        v.normal[2] = 0.0f;
      }
    face.keys.push_back(key);
  }
  for (int f = 0; f < kFrames; ++f) {
    body.frames.push_back(moved(static_cast<float>(f), 0, 0));
    hand.frames.push_back(moved(0, 0, 5));
    face.frameWeights.push_back(static_cast<float>(f) * 0.5f);
    model.rootMovement.push_back({0.0f, -2.0f * static_cast<float>(f), 0.0f});
  }
  model.rigid = {body, hand};
  model.morph = {face};
  return model;
}

}  // namespace mcb_sample
