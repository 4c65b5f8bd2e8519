/*
 * Opens fonts by asking fontconfig for an installed scalable face and FreeType for its glyphs,
 * keeping every opened face and every match answer in one process-wide store. Font::open builds a
 * chain of up to two faces, a Chinese one and a Latin one, ordered by whether the request is
 * Chinese. glyph and measure decode a character code through the font's charset and take the first
 * face in the chain that has it. They then resize that shared face for the call and read back a
 * 1-bit bitmap or an advance, each whole sequence under the store's single lock.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace platform {
namespace {

// An opened FreeType face and the family name fontconfig reported for it. Entries live as std::map
// nodes in FontSystem::faces, so the pointers handed out by matchFace stay valid while the store
// lives.
struct InstalledFace {
  // Null when FT_New_Face failed; the entry stays so the same file and index are not opened again.
  FT_Face face = nullptr;
  std::string family;
};

// The FreeType library, the faces opened so far and the answers fontconfig gave, kept for
// the whole run: the engine remakes its font often and matching is slow. One lock guards it
// all, since FreeType faces carry their current size.
struct FontSystem {
  FontSystem() {
    FcInit();
    // A null library makes Font::open return null for every request.
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~FontSystem() {
    for (auto& [key, face] : faces)
      if (face.face) FT_Done_Face(face.face);
    if (library) FT_Done_FreeType(library);
    FcFini();
  }

  std::mutex mutex;
  FT_Library library = nullptr;
  // An entry with a null face records a file FreeType could not open; later matches to it yield
  // null.
  std::map<std::pair<std::string, int>, InstalledFace> faces;  // by file and index in it
  // Keyed by family, language and weight. Null answers are stored too, so a failing lookup runs
  // fontconfig only once.
  std::map<std::tuple<std::string, std::string, int>, const InstalledFace*> matches;
};

// A function-local static, built on first use and torn down at program exit, after which no Font
// may be used.
FontSystem& fontSystem() {
  static FontSystem instance;
  return instance;
}

// The installed face that fontconfig picks for a family and language, or null.
const InstalledFace* matchFace(FontSystem& fonts, const std::string& family, const std::string& language, int weight) {
  // Weight is part of the key, so regular and bold requests for one family match separately.
  const auto key = std::make_tuple(family, language, weight);
  if (auto found = fonts.matches.find(key); found != fonts.matches.end()) return found->second;

  const InstalledFace* result = nullptr;
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  // Converts the 100 to 900 OpenType weight into fontconfig's own weight scale.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  // Only outline fonts are wanted, since setSize requests arbitrary scaled sizes.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Configuration substitution must run before default substitution, and both must run before
  // FcFontMatch.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  int index = 0;
  // A match without a file gives no face; result stays null and that null is cached below.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The index picks a face inside a collection file and stays 0 when the match has none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
    const auto faceKey = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
    auto [entry, added] = fonts.faces.try_emplace(faceKey);
    // Only a newly added entry opens the file. Different requests that fontconfig resolves to the
    // same file and index share one FT_Face, and therefore one current size.
    if (added && FT_New_Face(fonts.library, faceKey.first.c_str(), index, &entry->second.face) != 0)
      entry->second.face = nullptr;
    if (entry->second.face) {
      // The family is overwritten by each match that reaches this entry, so family() reports the
      // latest one.
      if (matchedFamily) entry->second.family = reinterpret_cast<const char*>(matchedFamily);
      result = &entry->second;
    }
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  fonts.matches.emplace(key, result);
  return result;
}

// Sets a face's size for a height scaled by 16.16 factors; false when the size is unusable.
bool setSize(FT_Face face, int height, std::int32_t scaleX, std::int32_t scaleY) {
  // Example: height 32 at scale 65536 gives 32 * 65536 / 1024 = 2048, which is 32 pixels in 26.6
  // units. A positive height asks for real dimensions (ascender minus descender); a negative one
  // asks for the nominal em size.
  if (scaleX <= 0 || scaleY <= 0 || height == 0) return false;
  // Done in 64 bits so negating the most negative int and multiplying by a 16.16 scale cannot
  // overflow.
  const std::int64_t magnitude = height < 0 ? -static_cast<std::int64_t>(height) : height;
  FT_Size_RequestRec request{};
  request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.width = static_cast<FT_Long>(magnitude * scaleX / 1024);  // 26.6 pixels
  request.height = static_cast<FT_Long>(magnitude * scaleY / 1024);
  // Scales so small that the size rounds to zero are rejected rather than passed to FreeType.
  if (request.width <= 0 || request.height <= 0) return false;
  return FT_Request_Size(face, &request) == 0;
}

// Loads outlines only, ignoring embedded bitmaps, and hints them for monochrome rendering to match
// FT_RENDER_MODE_MONO.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;

// 26.6 fixed point to whole pixels, rounding halves up: 96 (1.5 px) gives (96 + 32) >> 6 = 2.
int roundedPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

struct Font::Faces {
  std::vector<const InstalledFace*> chain;  // the request's face first, then the fallback
  int height = 32;
  FontCharset charset = FontCharset::Ansi;

  // The face that has the character, with its glyph index (the first face's missing-character
  // glyph when none has it).
  std::pair<FT_Face, FT_UInt> find(char32_t unicode) const {
    // Code 0 skips the search and falls through to glyph 0 of the first face.
    if (unicode)
      for (const InstalledFace* face : chain)
        if (const FT_UInt index = FT_Get_Char_Index(face->face, unicode)) return {face->face, index};
    return {chain.front()->face, 0};
  }
  // Under Ansi, only bytes 0x80 to 0xFF decode as Western. Every other code, double-byte ones
  // included, decodes as GB2312 for a GB2312 font and as Big5 otherwise.
  char32_t unicodeOf(std::uint32_t code) const {
    if (code >= 0x80 && code <= 0xFF && charset == FontCharset::Ansi)
      return characterToUnicode(code, TextEncoding::Western);
    return characterToUnicode(code, charset == FontCharset::Gb2312 ? TextEncoding::Gb2312 : TextEncoding::Big5);
  }
};

Font::Font(std::unique_ptr<Faces> faces) : faces_(std::move(faces)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::open(const FontRequest& request) {
  FontSystem& fonts = fontSystem();
  std::lock_guard lock(fonts.mutex);
  // Null when FreeType failed to start.
  if (!fonts.library) return nullptr;

  // A first byte of 0x80 or more marks the name as stored in a Chinese encoding.
  const bool chineseName = !request.face.empty() && static_cast<unsigned char>(request.face[0]) >= 0x80;
  const bool simplified = request.charset == FontCharset::Gb2312;
  const bool chinese = chineseName || request.charset != FontCharset::Ansi;
  // The Chinese face is matched even for Latin requests so it can serve as the fallback in the
  // chain.
  const InstalledFace* chineseFace = matchFace(fonts, simplified ? "AR PL UMing CN" : "AR PL UMing TW",
                                               simplified ? "zh-cn" : "zh-tw", request.weight);
  // A Chinese-encoded name is never given to fontconfig; the Latin side then asks for the generic
  // sans-serif family.
  const InstalledFace* latinFace = matchFace(fonts, chineseName ? "sans-serif" : request.face, "en", request.weight);

  auto faces = std::make_unique<Faces>();
  faces->height = request.height;
  // A Chinese name requested with Ansi is read as Big5, which also sets encoding() to Big5.
  faces->charset = chineseName && request.charset == FontCharset::Ansi ? FontCharset::Big5 : request.charset;
  // Missing faces are skipped below, so the chain may hold a single face.
  const std::array<const InstalledFace*, 2> order =
      chinese ? std::array{chineseFace, latinFace} : std::array{latinFace, chineseFace};
  for (const InstalledFace* face : order)
    if (face) faces->chain.push_back(face);
  if (faces->chain.empty()) return nullptr;
  // Built with new because the constructor is private to Font.
  return std::unique_ptr<Font>(new Font(std::move(faces)));
}

std::optional<GlyphBitmap> Font::glyph(std::uint32_t code, std::int32_t scaleX, std::int32_t scaleY) const {
  // The lock covers sizing, loading, rendering and copying, because the rendered bitmap lives in
  // the shared face's slot until the next load.
  std::lock_guard lock(fontSystem().mutex);
  const auto [face, index] = faces_->find(faces_->unicodeOf(code));
  if (!setSize(face, faces_->height, scaleX, scaleY)) return std::nullopt;
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
    return std::nullopt;

  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  GlyphBitmap result;
  result.advance = roundedPixels(slot->advance.x);
  // An inkless glyph such as a space, or a bitmap that is not 1-bit, yields the documented blank 1
  // x 1 box with a 4-byte row; the advance is kept.
  if (source.rows == 0 || source.width == 0 || source.pixel_mode != FT_PIXEL_MODE_MONO) {
    result.boxWidth = result.boxHeight = 1;
    result.pitch = 4;
    result.bits.assign(4, 0);
    return result;
  }
  result.originX = slot->bitmap_left;
  result.originY = slot->bitmap_top;
  result.boxWidth = static_cast<int>(source.width);
  result.boxHeight = static_cast<int>(source.rows);
  // Rounds the row width up to whole 32-bit words: width 10 gives 4 bytes, width 33 gives 8.
  result.pitch = (result.boxWidth + 31) / 32 * 4;
  result.bits.assign(static_cast<std::size_t>(result.pitch * result.boxHeight), 0);
  // Only the bytes holding pixels are copied; the rest of each padded row stays zero from the
  // assign above.
  const int rowBytes = (result.boxWidth + 7) / 8;
  for (int row = 0; row < result.boxHeight; ++row) {
    const unsigned char* from = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
    std::copy(from, from + rowBytes, result.bits.begin() + row * result.pitch);
  }
  return result;
}

TextExtent Font::measure(std::string_view text) const {
  std::lock_guard lock(fontSystem().mutex);
  // The line height always comes from the first face, even when characters come from the fallback.
  FT_Face primary = faces_->chain.front()->face;
  // An unusable height yields a 0 x 0 extent.
  if (!setSize(primary, faces_->height, 65536, 65536)) return {};
  TextExtent extent;
  // The descender is negative, so this is the full ascent plus descent.
  extent.height = roundedPixels(primary->size->metrics.ascender - primary->size->metrics.descender);
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    // Text splits as the engine splits it: a byte of 0x80 or more starts a double-byte character.
    const std::uint32_t code = nextCharacterCode(text.substr(at), TextEncoding::Big5, length);
    const auto [face, index] = faces_->find(faces_->unicodeOf(code));
    // Each face is resized because it is shared and may still hold another font's size. A
    // character whose glyph fails to load adds no width.
    if (setSize(face, faces_->height, 65536, 65536) && FT_Load_Glyph(face, index, kLoadFlags) == 0)
      extent.width += roundedPixels(face->glyph->advance.x);
  }
  return extent;
}

// For Chinese requests this is the Chinese face's family, not the requested name.
std::string Font::family() const { return faces_->chain.front()->family; }

TextEncoding Font::encoding() const {
  // Ansi fonts report Big5, the same rule unicodeOf uses for double-byte codes.
  return faces_->charset == FontCharset::Gb2312 ? TextEncoding::Gb2312 : TextEncoding::Big5;
}

}  // namespace platform
