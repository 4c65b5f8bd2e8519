// Small helpers on top of the engine's node, mesh and material calls: grid and quad meshes,
// moving and re-mapping quad vertices, the font chosen by language, a material's colours,
// ground triangles, a message box and the current directory; with them the vertex, matrix
// and quaternion helpers of vector_math.h.
//
// Mesh vertices are 8 floats: x, y, z, three normal or colour values, u, v.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/scene/qx_scene.h"
#include "game/components/vector_math.h"

namespace game {

// The camera node of the engine world's current viewport; 0 without world or viewport.
QxNodeHandle GetCurrentViewportCameraNode();

// The world box that holds every node's world box: its lowest and highest corner; false (the
// corners untouched) without nodes.
bool NodesWorldBox(const std::vector<QxNodeHandle>& nodes, float* low, float* high);

// A mesh of (columns - 1) x (rows - 1) cells over width x depth in the x-y plane, centred on
// the origin and facing +z, two triangles per cell with six vertices of their own, texture
// coordinates 0..1 across the grid. Its material (ambient 0.4, diffuse 0.2, specular 0.1,
// emissive 0.2 grey, power 32) shows the texture, or with renderTarget a render-target
// texture of textureSize square under that name (none on the software path). 0 unless
// columns > 1, rows > 1 and width x depth is non-zero.
QxNodeHandle CreateGridMesh(int columns, int rows, float width, float depth, const char* textureName,
                            int renderTarget, int textureSize);

// The corners of the game's screen quads as fractions of their rectangle, in the order the
// renderer takes for a front face: top left, bottom left, bottom right, top right.
inline constexpr float kQuadCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// A screen-space quad node for the rectangle (x, y)-(x + width, y + height) at the depth:
// vertices in kQuadCorners order, all in the corner colour (3 floats
// 0..1; white when null); u runs 0 to 1 left to right (1 to 0 flipped), v 0 to 1 top to
// bottom (likewise). Its white material of power 32 loads the texture (null: none) with the
// texture frames, first mip level and level count given. Render option 4 is off.
QxNodeHandle CreateTexturedQuadNode(float x, float y, float width, float height, float depth,
                                    const char* textureName, const float* cornerColour, int frames, int firstLevel,
                                    int levelCount, int flipHorizontal, int flipVertical);

// Vertex x, y edits over the node's current vertex frame (nothing for a node without mesh).
void MeshOffsetVerticesXY(QxNodeHandle node, float dx, float dy);
void MeshScaleVerticesXY(QxNodeHandle node, float sx, float sy);
// Rotates by radians about (cx, cy); a vertex within 1e-7 (squared) of the centre stays put.
void MeshRotateVerticesXY(QxNodeHandle node, float radians, float cx, float cy);
// Maps the quad's four vertices (in the order CreateTexturedQuadNode made them) onto the
// texture rectangle (u, v)-(u + width, v + height); the vertices, or null for a node without
// a mesh of at least four vertices.
float* MeshSetQuadUV(QxNodeHandle node, float u, float v, float width, float height);

// ---- Fonts, materials, ground ----
constexpr int kSimplifiedChineseLanguageId = 2052;
constexpr int kTraditionalChineseLanguageId = 1028;
// The language the game runs in (a game setting; traditional Chinese unless set).
void SetLocaleFontLanguage(int languageId);
int LocaleFontLanguage();
// Makes the engine font of the face (null: the default face) and sizes. In simplified
// Chinese a face whose first byte is 0x80 or above (a Big5 name) gives way to "Arial".
// Returns the face used.
std::string SelectLocaleFont(const char* face, int width, int height);

// Copies the material's colours (3 floats each) into the outputs given.
void GetMaterialColours(QxHandle material, float* ambient, float* diffuse, float* specular, float* emissive);

// Appends the corners (9 floats per triangle) of the ground triangle under the node, then of
// its neighbours; the number of triangles, 0 when the node stands on no ground triangle.
int CollectGroundTriangles(QxNodeHandle node, std::vector<float>& out);

// ---- Small services ----
// An OK message box with the text and an empty caption.
int ShowMessageBox(const char* text);
// Tells the player that a data file the game needs could not be loaded: the engine's error box
// naming the file, through the one place the engine's loaders tell theirs (QxTellUnloadableFile).
void ReportUnloadableFile(std::string_view file);
int IsEmptyString(const char* text);
// The process's current directory ("" when it cannot be read).
std::string CopyCurrentDirectory();

}  // namespace game
