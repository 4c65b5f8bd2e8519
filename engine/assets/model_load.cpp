// The entry points of model loading: where the model is found, which reader takes it.
#include "engine/assets/model_readers.h"
#include "engine/assets/qx_models.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"

namespace {

// None means an extension neither reader takes.
enum class ModelForm { None, Binary, Text };

// By the text after the last "." of a path or an extension.
ModelForm formOf(std::string_view path) {
  // Only the text after the last dot counts, case-blind: "a.b.qx3" is Text, and ".lb3" from
  // QxPackageFind is Binary.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return ModelForm::None;
  const std::string_view extension = path.substr(dot + 1);
  if (QxExtEquals(extension, "LB3", 1)) return ModelForm::Binary;
  if (QxExtEquals(extension, "QX3", 1)) return ModelForm::Text;
  return ModelForm::None;
}

std::optional<std::string> readText(const QxFileSpan& bytes) {
  // The string is sized to the whole span; a failed read gives nullopt, so the model is refused.
  std::string text(bytes.size(), '\0');
  if (!bytes.read(0, text.data(), text.size())) return std::nullopt;
  return text;
}

// The model's node (a text model may make none); nullopt when the model was refused.
using Loaded = std::optional<QxNodeHandle>;
using Loader = Loaded (*)(QxNodeHandle, const QxFileSpan&, bool);

Loaded loadText(QxNodeHandle parent, const QxFileSpan& bytes, bool fromPackage) {
  const auto text = readText(bytes);
  auto model = text ? QxQx3Read(*text) : std::nullopt;
  if (!model) return std::nullopt;
  model->fromPackage = fromPackage;
  return QxModelBuild(*model, parent);
}

Loaded loadBinary(QxNodeHandle parent, const QxFileSpan& bytes, bool fromPackage) {
  const auto mesh = QxLb3Read(bytes);
  // A zero node from building a binary mesh counts as a refusal, the same as an unreadable file.
  const QxNodeHandle node = mesh ? QxModelBuildMesh(*mesh, parent, fromPackage) : 0;
  return node ? Loaded(node) : std::nullopt;
}

constexpr std::string_view kModelMark = "(M01)";

QxNodeHandle loadLoose(QxNodeHandle parent, const char* path, Loader load) {
  // Not ready or no path returns 0 without any message.
  if (!g_qx.ready || !path) return 0;
  const QxFileHandle file = QxFileOpen(path);
  // An unopened file gives no span, so it is told once as unloadable, the same as a refused model.
  const auto bytes = QxFileSpan::rest(file.get());
  const Loaded loaded = bytes ? load(parent, *bytes, false) : std::nullopt;
  if (!loaded) QxTellUnloadableFileOnce(path, kModelMark);
  return loaded.value_or(0);
}

QxNodeHandle loadMember(QxNodeHandle parent, const QxFileSpan& member, Loader load) {
  // A refused member is reported against the model package, not against a file path.
  const Loaded loaded = load(parent, member, true);
  if (!loaded) QxPackageTellUnreadableMember(kQxPackageModel);
  return loaded.value_or(0);
}

}  // namespace

QxNodeHandle QxModelLoadText(QxNodeHandle parent, const char* path) { return loadLoose(parent, path, loadText); }
QxNodeHandle QxModelLoadBinary(QxNodeHandle parent, const char* path) { return loadLoose(parent, path, loadBinary); }

QxNodeHandle QxModelLoadTextFromPackage(QxNodeHandle parent, const QxFileSpan& member) {
  // These package entry points report nothing on refusal; they only return 0.
  return g_qx.ready ? loadText(parent, member, true).value_or(0) : 0;
}

QxNodeHandle QxModelLoadBinaryFromPackage(QxNodeHandle parent, const QxFileSpan& member) {
  return g_qx.ready ? loadBinary(parent, member, true).value_or(0) : 0;
}

QxNodeHandle QxModelLoad(QxNodeHandle parent, const char* name) {
  if (!g_qx.ready || !name) return 0;
  std::string extension;
  // QxPackageFind fills extension with the member's extension, dot included; a negative index
  // means the package does not list the name.
  const int index = QxPackageFind(kQxPackageModel, name, extension, kQxAssetModel);
  // A listed member with an extension neither reader takes falls through to the loose file search.
  const ModelForm memberForm = index >= 0 ? formOf(extension) : ModelForm::None;
  if (memberForm != ModelForm::None) {
    // A member the package lists is read from it, or not at all.
    const auto member = QxPackageMember(kQxPackageModel, index);
    if (!member) {
      QxPackageTellUnreadableMember(kQxPackageModel);
      return 0;
    }
    return loadMember(parent, *member, memberForm == ModelForm::Binary ? loadBinary : loadText);
  }
  std::string path;
  // A failed search is reported by the package slot, which blames a damaged or missing package
  // before it blames the name.
  if (!QxFindModelFile(path, name)) {
    QxPackageTellFailedLookup(kQxPackageModel, name, kModelMark);
    return 0;
  }
  // The loose entry points check readiness again and report their own failures.
  switch (formOf(path)) {
    case ModelForm::Binary: return QxModelLoadBinary(parent, path.c_str());
    case ModelForm::Text: return QxModelLoadText(parent, path.c_str());
    case ModelForm::None: break;
  }
  // A found file whose extension neither reader takes is told once as unloadable.
  QxTellUnloadableFileOnce(path, kModelMark);
  return 0;
}
