/*
 * Forwards most helpers straight to engine calls, and keeps the game-wide font language. It also
 * merges node world boxes and reads the current directory through std::filesystem.
 */
#include "game/components/engine_helpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/qx_display.h"
#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"

namespace game {

namespace {
// Traditional Chinese until SetLocaleFontLanguage changes it; only SelectLocaleFont reads it.
int g_localeFontLanguage = kTraditionalChineseLanguageId;
}  // namespace

QxNodeHandle GetCurrentViewportCameraNode() { return QxViewportGetCurrentCamera(); }

bool NodesWorldBox(const std::vector<QxNodeHandle>& nodes, float* low, float* high) {
  bool found = false;
  for (const QxNodeHandle node : nodes) {
    float corners[24];
    QxNodeGetWorldBox(node, nullptr, corners, nullptr);
    for (int corner = 0; corner < 8; ++corner) {
      for (int axis = 0; axis < 3; ++axis) {
        const float value = corners[corner * 3 + axis];
        // The first corner seeds low and high, and every later corner widens them. Without nodes
        // neither is written.
        low[axis] = found ? std::min(low[axis], value) : value;
        high[axis] = found ? std::max(high[axis], value) : value;
      }
      found = true;
    }
  }
  return found;
}

void SetLocaleFontLanguage(int languageId) { g_localeFontLanguage = languageId; }

int LocaleFontLanguage() { return g_localeFontLanguage; }

std::string SelectLocaleFont(const char* face, int width, int height) {
  // A Big5 face name means nothing to a simplified-Chinese system.
  const bool big5Name = face && static_cast<unsigned char>(face[0]) >= 0x80;
  // A null face stays null here and is passed on as is.
  const char* used = big5Name && g_localeFontLanguage == kSimplifiedChineseLanguageId ? "Arial" : face;
  QxFontCreate(used, width, height);
  // A null face yields an empty string.
  return used ? used : "";
}

void GetMaterialColours(QxHandle material, float* ambient, float* diffuse, float* specular, float* emissive) {
  QxMaterialGetInfo(material, ambient, diffuse, specular, emissive);
}

int CollectGroundTriangles(QxNodeHandle node, std::vector<float>& out) { return QxNodeGetGroundTriangles(node, out); }

int ShowMessageBox(const char* text) { return QxMessageBox("", text); }

void ReportUnloadableFile(std::string_view file) { QxTellUnloadableFile(file); }

// Returns 1 for a null pointer as well as for "".
int IsEmptyString(const char* text) { return !text || text[0] == '\0' ? 1 : 0; }

std::string CopyCurrentDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // The error_code overload reports failure instead of throwing, and a failure gives an empty
  // string.
  return error ? std::string() : current.string();
}

}  // namespace game
