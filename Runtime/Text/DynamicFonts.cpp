/*
 * Opens and closes the one FreeType library together with the system font lists and map, and hands
 * out the library, its generation and a conversion bitmap from file-level state. Start-up first
 * undoes an earlier start-up, and cleanup frees the bitmap while its library is still open.
 */
#include "Text/DynamicFonts.h"

#include "Core/Log/Log.h"
#include "Text/SystemFonts.h"

#include FT_BITMAP_H

namespace
{
FT_Library g_Library = nullptr;
bool g_LibraryInitialized = false;
unsigned g_Generation = 0;
FT_Bitmap g_ConversionBitmap;
bool g_ConversionBitmapMade = false;

enum FontRenderingMode
{
    kSmoothUnhinted = 0,
    kSmoothHinted = 1,
    kMonochrome = 2,
    kOsDefault = 3,
};
} // namespace

void InitializeDynamicFonts()
{
    if (g_LibraryInitialized)
        CleanupDynamicFonts();
    // Raised before FreeType is tried, so each start-up has its own number: after a second one it
    // is 2, and a face opened under 1 no longer matches.
    ++g_Generation;
    InitializeSystemFontLists();
    CreateSystemFontMap();
    if (FT_Init_FreeType(&g_Library) != 0)
    {
        g_Library = nullptr;
        LogError("Could not initialize FreeType");
    }
    BuildSystemFontMap();
    g_LibraryInitialized = true;
}

void CleanupDynamicFonts()
{
    if (g_ConversionBitmapMade)
    {
        FT_Bitmap_Done(g_Library, &g_ConversionBitmap);
        g_ConversionBitmapMade = false;
    }
    if (g_LibraryInitialized)
    {
        // A failed FreeType start leaves the flag set with a null library, so the two are tested
        // apart.
        if (g_Library != nullptr)
            FT_Done_FreeType(g_Library);
        g_Library = nullptr;
        g_LibraryInitialized = false;
    }
    DestroySystemFontMap();
    CleanupSystemFontLists();
}

FT_Library GetFreeTypeLibrary()
{
    return g_Library;
}

unsigned GetFreeTypeGeneration()
{
    return g_LibraryInitialized ? g_Generation : 0;
}

FT_Int32 GetLoadFlagsForRenderingMode(int mode)
{
    switch (mode)
    {
    case kSmoothUnhinted:
    case kOsDefault:
        return FT_LOAD_NO_HINTING;
    case kSmoothHinted:
        return FT_LOAD_DEFAULT;
    case kMonochrome:
        // This target puts 2, the monochrome render mode, in bits 16 to 19; the other flags here
        // leave 0, the normal mode.
        return FT_LOAD_TARGET_MONO;
    default:
        LogError("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

FT_Bitmap& GetConversionBitmap()
{
    if (!g_ConversionBitmapMade)
    {
        FT_Bitmap_New(&g_ConversionBitmap);
        g_ConversionBitmapMade = true;
    }
    return g_ConversionBitmap;
}
