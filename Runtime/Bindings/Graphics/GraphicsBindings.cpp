// The internal call behind VeltoEngine.Graphics.DrawTexture: one texture into a screen rectangle, with the matrices
// the caller has set.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture.h"
#include "Gui/GUITexture.h"
#include "Scripting/ScriptingWrapper.h"

#include <cstddef>

namespace
{
// Declared once on each side; the managed record holds references, so it is larger than a 32-bit one.
struct InternalDrawTextureArguments
{
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBA color;
    MonoObject* material;
};
static_assert(offsetof(InternalDrawTextureArguments, texture) == 16);
static_assert(offsetof(InternalDrawTextureArguments, sourceRect) == 24);
static_assert(offsetof(InternalDrawTextureArguments, color) == 56);
static_assert(offsetof(InternalDrawTextureArguments, material) == 64);
static_assert(sizeof(InternalDrawTextureArguments) == 72);

void Graphics_DrawTexture(const InternalDrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, ResolveWrapperTo<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, ResolveWrapperTo<Material>(arguments->material));
}

const InternalCallTable kGraphicsCalls("VeltoEngine.Graphics", {
                                                                   INTERNAL_CALL("DrawTexture", Graphics_DrawTexture),
                                                               });
} // namespace
