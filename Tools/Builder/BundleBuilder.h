// Builds one bundle: named assets, or a scene that can be loaded by name once the bundle is open. A bundle carries
// its own copy of everything it needs except the built-in assets, so no data file may be placed meanwhile.
#pragma once

#include "Tools/Builder/ContentLibrary.h"
#include "Tools/Builder/OutputFolder.h"

void BuildBundle(ContentLibrary& content, const Document& bundle, const OutputFolder& folder);
