// Every test program draws with the project's own font configuration (fonts.conf beside this
// file), so that text in the tests, and in the runs of the program they start (which inherit
// the environment), comes out in the faces the reference frames hold, whatever other fonts the
// machine has and however its own configuration ranks them. A face of those that is missing
// fails the program before its first test, named with its package.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct ReferenceFace {
  const char* family;
  const char* style;
  const char* package;
};

// Latin text (any face the fonts do not answer, "Arial" among them) regular and bold, and the
// traditional and simplified Chinese faces.
constexpr ReferenceFace kReferenceFaces[] = {
    {"DejaVu Sans", "Book", "fonts-dejavu-core"},
    {"DejaVu Sans", "Bold", "fonts-dejavu-core"},
    {"AR PL UMing TW", "Light", "fonts-arphic-uming"},
    {"AR PL UMing CN", "Light", "fonts-arphic-uming"},
};

bool Installed(FcConfig* config, const ReferenceFace& face) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(face.style));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

class ReferenceFonts : public ::testing::Environment {
 public:
  void SetUp() override {
    FcConfig* config = FcInitLoadConfigAndFonts();  // from the configuration set below
    std::string missing;
    for (const ReferenceFace& face : kReferenceFaces)
      if (!config || !Installed(config, face))
        missing += std::string("\n  \"") + face.family + "\" " + face.style + ", of the package " + face.package;
    if (config) FcConfigDestroy(config);
    if (!missing.empty())
      FAIL() << "The tests draw text in fonts that are not installed:" << missing
             << "\n(" CALVADRINE_TEST_FONTS " lists where they are looked for; ./check installs them)";
  }
};

const bool kReferenceFontsUsed = [] {
  ::setenv("FONTCONFIG_FILE", CALVADRINE_TEST_FONTS, 1);
  ::testing::AddGlobalTestEnvironment(new ReferenceFonts);
  return true;
}();

}  // namespace
