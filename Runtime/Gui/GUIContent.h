// What a style draws: a text, a tooltip and an image. The GUI internal calls fill one from a managed GUIContent for
// each call, copying the texts, so that nothing here refers to managed memory. Main thread only.
#pragma once

#include "Objects/PPtr.h"

#include <string>

class Texture;

struct GUIContent
{
    std::u16string text;
    std::u16string tooltip;
    PPtr<Texture> image;
};
