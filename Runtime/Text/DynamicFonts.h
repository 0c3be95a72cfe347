// The engine's one FreeType library and the start-up and shutdown of dynamic fonts: the library, the system font
// lists and map, and the shared bitmap that glyphs in other pixel formats are converted into. Start-up and cleanup
// run with the Font class; fonts must be destroyed before the cleanup closes the library. Main thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

void InitializeDynamicFonts();
void CleanupDynamicFonts();

// Null before start-up, after cleanup, or when FreeType could not be started.
FT_Library GetFreeTypeLibrary();
// Changes at every start-up and is 0 while none is in force: a face opened under another may not be closed, since
// the cleanup of its library closed it already.
unsigned GetFreeTypeGeneration();

// How glyphs load for a font's rendering mode; an unknown mode is logged and loads without hinting. The render mode
// a glyph that still needs rendering takes is in bits 16 to 19.
FT_Int32 GetLoadFlagsForRenderingMode(int mode);

// The shared bitmap that conversions write into, made on first use; valid until the next conversion.
FT_Bitmap& GetConversionBitmap();
