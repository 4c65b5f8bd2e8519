// The two model readers: each turns the bytes of one model into a checked description, or
// refuses the file with an empty result; neither makes a node or a material.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/model_data.h"
#include "engine/assets/qx_assets.h"

// ---- .LB3 binary models ----
std::optional<QxModelMesh> QxLb3Read(const QxFileSpan& file);

// ---- .QX3 text models ----
// The whole text of a model (a loose file or a package member, read only up to its size).
std::optional<QxModelDescription> QxQx3Read(std::string_view text);

// Reads one logical line at `position`: CR LF ends a line as LF does, tabs become blanks, and a
// backslash is dropped and joins the next line to this one. The stored length (0 for an empty
// line), or -1 when the text ends before any character of a new line.
int QxTextReadLine(std::string_view text, std::size_t& position, std::string& line);
// Turns tabs into blanks and removes leading and trailing blanks.
void QxTextTrim(std::string& line);
