// The internal calls of VeltoEngine.Texture2D.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Scripting/ScriptingWrapper.h"

#include <cstring>
#include <vector>

namespace
{
// Colour as the script passes it by address: four floats in the order r, g, b, a. The order and
// size of the fields must match the managed struct, since SetPixel reads the caller's memory
// directly.
struct ScriptColor
{
    float r;
    float g;
    float b;
    float a;
};

// Gate for the calls that need the pixels in memory: SetPixel, Apply and EncodeToPNG go through
// it. It first raises if the wrapper has no texture, then raises with the texture's name if it is
// not readable.
Texture2D& ReadableOrRaise(MonoObject* self)
{
    Texture2D& texture = GetNativeObjectOrRaise<Texture2D>(self);
    if (!texture.IsReadable())
        RaiseVeltoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

// Creates the native texture for a managed object that has none yet. The order is create, reset,
// initialise, set the colour space, finish loading, and only then attach to self.
void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, bool mipmap, bool linear,
                               void* nativeTexture)
{
    auto* texture = CreateObject<Texture2D>();
    if (texture == nullptr)
        RaiseVeltoException("Failed to create texture because of invalid parameters.");
    texture->ResetDefaults();
    const int flags = mipmap ? Texture2D::kMipmapMask : 0;
    // InitTexture refuses a bad size or format by returning false. The texture is destroyed before
    // the exception is raised, because control does not come back afterwards and no wrapper refers
    // to it yet.
    if (!texture->InitTexture(width, height, format, flags, 1, reinterpret_cast<std::uintptr_t>(nativeTexture)))
    {
        DestroySingleObject(texture);
        RaiseVeltoException("Failed to create texture because of invalid parameters.");
    }
    // Only a texture not asked to be linear gets the stored colour space 1, and it is set before
    // OnLoaded runs.
    if (!linear)
        texture->SetStoredColorSpaceNoDirtyNoApply(1);
    texture->OnLoaded(LoadMode::CreatedFromCode);
    // Attached last, so a failed creation cannot leave self pointing at a destroyed texture.
    AttachScriptingWrapper(self, *texture);
}

void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, const ScriptColor* color)
{
    Texture2D& texture = ReadableOrRaise(self);
    // The leading 0 is fixed, so a script cannot choose it through this call; x and y go on as
    // given, with no range check here.
    texture.SetPixel(0, x, y, {color->r, color->g, color->b, color->a});
}

bool Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    // Uses the plain lookup and not ReadableOrRaise, so this call does not refuse a texture that
    // is not readable.
    Texture2D& texture = GetNativeObjectOrRaise<Texture2D>(self);
    if (data == nullptr)
        RaiseNullException();
    const std::size_t size = mono_array_length(data);
    // Copied within the call: the collector may move the array afterwards.
    std::vector<std::uint8_t> bytes(size);
    // An empty array skips the copy, since an empty vector may have no storage to point at. The
    // loader is still called, with a size of zero.
    if (size != 0)
        std::memcpy(bytes.data(), mono_array_addr(data, std::uint8_t, 0), size);
    // The format is read before the load. A texture now in DXT1, DXT3 or DXT5 asks the loader to
    // compress the new image; any other format passes false.
    const TextureFormat format = texture.GetTextureFormat();
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return LoadImageIntoTexture(texture, bytes.data(), bytes.size(), compress, false);
}

void Texture2D_Apply(MonoObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    ReadableOrRaise(self).Apply(updateMipmaps, makeNoLongerReadable);
}

MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    // Resolved without raising, so a missing texture logs an error and returns null. A texture
    // that exists but is not readable raises below instead.
    auto* texture = ObjectCast<Texture2D>(ResolveWrapperToObject(self));
    if (texture == nullptr)
    {
        LogError("EncodeToPNG failed: texture is null");
        return nullptr;
    }
    // Called only for its check; the reference it returns is the same texture already held above.
    ReadableOrRaise(self);
    std::vector<std::uint8_t> png;
    if (!texture->EncodeToPNG(png))
        return nullptr;
    // The encoded bytes are copied into a managed array of exactly that length, because the vector
    // is freed when the function returns. A failed encoding has already returned null.
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), png.size());
    std::memcpy(mono_array_addr(bytes, std::uint8_t, 0), png.data(), png.size());
    return bytes;
}

const InternalCallTable kTexture2DCalls("VeltoEngine.Texture2D",
                                        {
                                            INTERNAL_CALL("Internal_Create", Texture2D_Internal_Create),
                                            INTERNAL_CALL("INTERNAL_CALL_SetPixel", Texture2D_INTERNAL_CALL_SetPixel),
                                            INTERNAL_CALL("LoadImage", Texture2D_LoadImage),
                                            INTERNAL_CALL("Apply", Texture2D_Apply),
                                            INTERNAL_CALL("EncodeToPNG", Texture2D_EncodeToPNG),
                                        });
} // namespace
