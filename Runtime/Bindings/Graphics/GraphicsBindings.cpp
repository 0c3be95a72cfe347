// The internal calls of VeltoEngine.Graphics: one texture into a screen rectangle, with the matrices the caller has
// set, and full-screen blits through a material.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Graphics/Cameras/ImmediateDraws.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture.h"
#include "Gui/GUITexture.h"
#include "Scripting/ScriptingWrapper.h"

#include <cstddef>
#include <vector>

namespace
{
// Declared once on each side; the managed record holds references, so it is larger than a 32-bit one.
struct InternalDrawTextureArguments
{
    // Fills bytes 0 to 15, which is why the texture reference is expected at 16.
    Rectf screenRect;
    // A managed reference, not a native pointer; it has to be resolved before use. It takes 8
    // bytes and puts sourceRect at 24.
    MonoObject* texture;
    Rectf sourceRect;
    // The four borders follow sourceRect at 24 + 16 = 40 and end at 56, where the colour starts.
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBA color;
    // Starts at 64 because a pointer needs 8-byte alignment; 64 + 8 gives the total of 72.
    MonoObject* material;
};
// The managed side fills this block by its own declaration, so a moved or resized field must stop
// the build here instead of being read from the wrong place. The numbers hold for 8-byte pointers
// only.
static_assert(offsetof(InternalDrawTextureArguments, texture) == 16);
static_assert(offsetof(InternalDrawTextureArguments, sourceRect) == 24);
static_assert(offsetof(InternalDrawTextureArguments, color) == 56);
static_assert(offsetof(InternalDrawTextureArguments, material) == 64);
static_assert(sizeof(InternalDrawTextureArguments) == 72);

// The block itself must not be null. Texture and material are resolved here and passed on as
// pointers, which may be null.
void Graphics_DrawTexture(const InternalDrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, ResolveWrapperTo<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, ResolveWrapperTo<Material>(arguments->material));
}

// The blit without a script material: it uses the engine's copy material, with -1 as the pass and
// setTarget on. If there is no copy material, nothing is drawn and nothing is logged.
void Graphics_Blit(MonoObject* source, MonoObject* destination)
{
    if (Material* copy = GetBlitCopyMaterial())
        BlitMaterial(ResolveWrapperTo<Texture>(source), ResolveWrapperTo<RenderTexture>(destination), *copy, -1, true);
}

void Graphics_Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* material, int pass,
                                    bool setTarget)
{
    // Resolved and tested first because BlitMaterial takes the material by reference. Source and
    // destination go on as pointers, so a null there is left to BlitMaterial.
    Material* native = ResolveWrapperTo<Material>(material);
    if (native == nullptr)
    {
        LogError("Graphics.Blit: material is null");
        return;
    }
    BlitMaterial(ResolveWrapperTo<Texture>(source), ResolveWrapperTo<RenderTexture>(destination), *native, pass,
                 setTarget);
}

// Like the material blit, but with a list of offsets; a null material is logged and ends the call
// before the array is read.
void Graphics_Internal_BlitMultiTap(MonoObject* source, MonoObject* destination, MonoObject* material,
                                    MonoArray* offsets)
{
    Material* native = ResolveWrapperTo<Material>(material);
    if (native == nullptr)
    {
        LogError("Graphics.BlitMultiTap: material is null");
        return;
    }
    // Copied within the call: the collector may move the array afterwards.
    std::vector<Vector2f> copied;
    // A null array counts as empty, so the blit still runs, with no offsets.
    const std::size_t count = offsets != nullptr ? mono_array_length(offsets) : 0;
    copied.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        copied.push_back(mono_array_get(offsets, Vector2f, index));
    BlitMultiTap(ResolveWrapperTo<Texture>(source), ResolveWrapperTo<RenderTexture>(destination), *native, copied);
}

const InternalCallTable kGraphicsCalls("VeltoEngine.Graphics",
                                       {
                                           INTERNAL_CALL("DrawTexture", Graphics_DrawTexture),
                                           INTERNAL_CALL("Blit", Graphics_Blit),
                                           INTERNAL_CALL("Internal_BlitMaterial", Graphics_Internal_BlitMaterial),
                                           INTERNAL_CALL("Internal_BlitMultiTap", Graphics_Internal_BlitMultiTap),
                                       });
} // namespace
