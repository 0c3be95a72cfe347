// Turns a `NAME.font.yaml` file into a dynamic font as the engine draws it: the bytes of a font file that the system
// font table names by family, stored in the font, with its pixel size, family names and the kerning of the
// printable ASCII pairs; an 8-bit texture that the font renders its glyphs into at run time; and a material that
// draws text with a shader over that texture. All three are objects of the one document and share its name. A family
// with no file, a file FreeType cannot read or a size out of range stops the build.
#pragma once

#include "Tools/Builder/Document.h"

#include <string>

// Makes the font as the first object of `document`, then its texture and material.
void ImportFont(Document& document, const SourceNode& description, const std::string& name);
