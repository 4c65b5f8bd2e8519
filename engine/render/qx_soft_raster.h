// The software rasteriser: clips triangles against the view volume and fills them row by row
// into a locked 16-bit target with a 16-bit depth buffer, in fixed point. The render pass fills
// the drawing state (g_qxSoft) and the vertices; everything here runs on the engine thread and
// allocates nothing.
#pragma once

#include <cstdint>

// One transformed vertex (11 words); the render pass fills one per mesh vertex per frame and
// clipping makes new ones.
struct QxSoftVertex {
  float x = 0, y = 0, z = 0;    // camera space; z is negative in front of the camera
  std::int32_t sx = 0, sy = 0;  // screen pixel
  std::int32_t depth = 0;       // projected depth x 65535, 0 nearest; kQxSoftBehindEye behind the eye
  float u = 0, v = 0;           // texture coordinates, 1.0 = one repeat
  std::int32_t iu = 0, iv = 0;  // u x 255 and v x 255, truncated (255 stands for one repeat)
  std::int32_t shade = 0;       // light intensity 0..255
};
static_assert(sizeof(QxSoftVertex) == 11 * 4);
// The depth the render pass gives a vertex behind the eye (its screen point is not set).
inline constexpr std::int32_t kQxSoftBehindEye = 0xFFFFFF;

// A plane of the view volume in camera space: a point is inside when nx x + ny y + nz z >= d.
struct QxSoftPlane {
  float d = 0, nx = 0, ny = 0, nz = 0;
};

// Entries of a shade table ordered by light level (QxSoftTexture::shadeByLevel): 16 levels of 256.
inline constexpr int kQxShadeByLevelSize = 16 * 256;

// The software form of a texture, filled by the texture loader. Texel (column c, row r) is
// texels[(r << widthShift) + c]; shadeTable[p * 16 + level] is palette entry p at light level
// 0..15 (15 brightest) as a display pixel.
struct QxSoftTexture {
  const std::uint8_t* texels = nullptr;  // width x height palette indices, each below paletteSize
  std::int32_t width = 0, height = 0;    // powers of two, 1..256
  std::int32_t paletteSize = 0;
  std::int32_t keyIndex = -1;   // transparent palette entry, -1 none
  std::int32_t uShift = 0;      // 16 - log2(width)
  std::int32_t vShift = 0;      // 32 - log2(height)
  std::int32_t widthShift = 0;  // log2(width)
  const std::uint16_t* shadeTable = nullptr;
  // The shade table ordered by light level, shadeByLevel[level * 256 + p] being shadeTable[p * 16
  // + level] (see QxSoftTextureOrderShades): the span loops find a level's shades in one row,
  // addressed by the texel alone. Without it the families draw pixel by pixel.
  const std::uint16_t* shadeByLevel = nullptr;
  // Bit L is set when the key's shade at light level L is no other palette entry's, so that a
  // pixel of that shade is a keyed texel; valid while keyIndex equals keyLevelsFor (see
  // QxSoftTextureFindKeyLevels). The keyed families then test the shade instead of the texel.
  std::uint16_t keyLevels = 0;
  std::int32_t keyLevelsFor = -1;
};

// What the render pass sets before it sends triangles.
struct QxSoftDrawState {
  // Target: the locked back surface; in half-height rendering the pitch is doubled.
  std::uint8_t* target = nullptr;
  std::int32_t pitch = 0;  // bytes from one drawn row to the next
  // The viewport's depth buffer: depthWidth x (bottom - originY + 1) entries, 0xFFFF farthest,
  // covering the viewport whose top-left pixel is (originX, originY).
  std::uint16_t* depth = nullptr;
  std::int32_t depthWidth = 0;
  std::int32_t originX = 0, originY = 0;
  std::int32_t bottom = 0;  // the viewport's last row
  std::int32_t screenWidth = 0, screenHeight = 0;
  // Screen mapping: xs = width / 2, ys = height / 2, xo = x0 + width / 2 + 0.5, yo likewise.
  float xs = 0, ys = 0, xo = 0, yo = 0;
  float projection[16] = {};  // the camera's 4x4 projection, row-major, for row vectors
  QxSoftPlane planes[6];      // the camera's view volume
  // The node being drawn.
  std::int32_t depthTest = 1;    // render option 1
  std::int32_t perspective = 0;  // render option 2
  std::int32_t stipple = 0;      // opacity below 255: drawn as a checkerboard
  std::int32_t drawMode = 0;     // 0 normal, 1 without textures (drawn with the ramp), 2 wireframe
  // The material being drawn.
  const QxSoftTexture* texture = nullptr;
  const std::uint16_t* ramp = nullptr;  // 256 display pixels by light level, for untextured drawing
};

extern QxSoftDrawState g_qxSoft;

// ---- Frame clears ----
// Sets every entry of the viewport's depth buffer to 0xFFFF. Returns -1.
int QxSoftClearDepth();
// A rectangle of the back surface, right and bottom exclusive.
struct QxSoftRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// The back-surface rectangle that clearing a viewport fills: the viewport's rectangle (in drawing
// rows) with y and bottom doubled in half-height rendering, clamped to the screen.
QxSoftRect QxSoftViewportClearRect(int x, int y, int width, int height, int halfHeight, int screenWidth,
                                   int screenHeight);

// ---- Triangles ----
// Every family draws one triangle with the current drawing state, or nothing when the set-up
// rejects it (flat, off the screen, no area, coordinates beyond the fixed-point range, or
// missing target, depth buffer, texture or ramp). Pixels are drawn only inside the screen and
// the viewport the depth buffer covers. Each triangle that has width raises the render
// statistics' second counter. The depth-testing affine and ramp families hand the triangle to
// their no-depth twin when the depth switch is off; the perspective families then draw nothing.
using QxSoftTriangleFn = void (*)(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriPerspective(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriPerspectiveStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriPerspectiveKey(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriPerspectiveKeyStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffine(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineKey(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineKeyNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineKeyStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriAffineKeyStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriRamp(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriRampNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriRampStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
void QxSoftTriRampStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);

// The textured family for the state's perspective and stipple switches and the texture's key.
QxSoftTriangleFn QxSoftTexturedFamily();
// QxSoftTriRampStipple when the stipple switch is on, else QxSoftTriRamp.
QxSoftTriangleFn QxSoftRampFamily();

// Screen point and depth of the camera-space point v.x, v.y, v.z through the state's projection
// and screen mapping; the point must lie in front of the eye (w above 0).
void QxSoftProject(QxSoftVertex& v);

// Clip a triangle against the six planes `clip` (normally g_qxSoft.planes), project the new
// vertices with the state's projection and screen mapping, and draw the resulting fan with the
// textured family, or with the ramp family (which interpolates only position and shade).
void QxSoftClipDrawTextured(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b,
                            const QxSoftVertex& c);
void QxSoftClipDrawRamp(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
// The same for a triangle of screen-space vertices (whose camera-space position is not known):
// clipped in screen space to rect.left <= sx <= rect.right, rect.top <= sy <= rect.bottom (a
// vertex on the right or bottom edge ends the spans and rows before it) and depths 0..65535.
void QxSoftClipDrawOnScreenTextured(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                    const QxSoftVertex& c);
void QxSoftClipDrawOnScreenRamp(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                const QxSoftVertex& c);

// ---- Clamped textures ----
// Whether a texture coordinate of the triangle lies outside 0..1, where a clamped texture and a
// repeated one differ.
bool QxSoftBeyondTexture(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c);
// Draws a textured triangle with its texture clamped (a node's address mode 2) instead of
// repeated: the triangle is cut along u = 0, u = 1, v = 0 and v = 1, and each piece beyond the
// texture takes the coordinate of the edge it lies past, so the border texels stretch outwards
// (a piece whose border texels are all the colour key is left out: it would draw nothing).
// Triangles sharing an edge cut it at the same point, so their pieces meet without a crack or
// an overlap, as the triangles themselves do.
// Every piece is then clipped and drawn as by QxSoftClipDrawTextured (camera-space vertices,
// the new ones projected; a vertex behind the eye is cut away by the near plane) or by
// QxSoftClipDrawOnScreenTextured (screen-space vertices).
void QxSoftClampDrawTextured(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b,
                             const QxSoftVertex& c);
void QxSoftClampDrawOnScreenTextured(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                     const QxSoftVertex& c);

// ---- Software textures ----
// Sets the three shifts for the texture's width and height; refuses (0) sizes the span loops
// cannot address: anything but a power of two from 1 to 256.
int QxSoftTextureSetShifts(QxSoftTexture& texture);
// 1 when the record can be drawn: addressable size with matching shifts, palette of 1..256
// entries with its shade table, texels present and every texel below the palette size.
int QxSoftTextureUsable(const QxSoftTexture& texture);
// Off: no key (-1). On: the key becomes the first palette entry whose brightest shade equals
// keyPixel; when none does the key is left as it was. Either way the key's levels are found
// again.
void QxSoftTextureSetKey(QxSoftTexture& texture, int on, std::uint16_t keyPixel);
// Finds the light levels at which the key's shade is unique in the shade table (keyLevels) for
// the current key. Whoever changes the key or the shade table's contents calls it again; until
// then a key set by hand has no such levels, and its texels are compared one by one.
void QxSoftTextureFindKeyLevels(QxSoftTexture& texture);
// Fills `out` (kQxShadeByLevelSize entries) with the shade table ordered by light level, 0 past
// the palette, and points shadeByLevel at it; without a usable shade table shadeByLevel points at
// nothing. Whoever changes the shade table's contents calls it again.
void QxSoftTextureOrderShades(QxSoftTexture& texture, std::uint16_t* out);

// ---- Fixed point ----
// (a x 65536) / b, (a x 256) / b and (a x 8388608) / b with a 64-bit intermediate, truncated
// toward zero and wrapped to 32 bits. b must not be 0, and a times the scale must fit 64 bits.
std::int32_t QxFixDiv16(std::int64_t a, std::int32_t b);
std::int32_t QxFixDiv8(std::int64_t a, std::int32_t b);
std::int32_t QxFixDiv23(std::int64_t a, std::int32_t b);
