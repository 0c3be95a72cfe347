// The internal calls of VeltoEngine.Texture.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Textures/Texture.h"

namespace
{
// Resolves to the base Texture type, so it does not depend on the kind of texture; RenderTexture
// has its own pair that asks for a RenderTexture.
int Texture_Internal_GetWidth(MonoObject* texture)
{
    return GetNativeObjectOrRaise<Texture>(texture).GetDataWidth();
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    return GetNativeObjectOrRaise<Texture>(texture).GetDataHeight();
}

// Scripts get only the two sizes from this table, and both are read-only.
const InternalCallTable kTextureCalls("VeltoEngine.Texture",
                                      {
                                          INTERNAL_CALL("Internal_GetWidth", Texture_Internal_GetWidth),
                                          INTERNAL_CALL("Internal_GetHeight", Texture_Internal_GetHeight),
                                      });
} // namespace
