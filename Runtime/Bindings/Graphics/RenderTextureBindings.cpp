// The internal calls of VeltoEngine.RenderTexture.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// A script asks for a depth buffer by its bits.
int DepthFormatOfBits(int bits)
{
    // Zero and negative requests mean no depth buffer. From 1 to 16 bits gives the 16-bit format
    // and anything above gives the 24-bit one, so a request for 32 also ends up as kDepthFormat24.
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

MonoObject* RenderTexture_GetTemporary(int width, int height, int depthBits, int format, int readWrite,
                                       int antiAliasing)
{
    // Without a pool the script receives null instead of an exception, so its caller has to allow
    // for a null texture.
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    // A script's temporary may hold anything when it is handed out again, so its old contents are discarded.
    return ObjectToScriptingWrapper(pool->GetTempBuffer(width, height, DepthFormatOfBits(depthBits), format,
                                                        kTempBufferDiscard, readWrite, antiAliasing));
}

// Hands a texture from GetTemporary back to the pool. If there is no pool the call does nothing,
// and the wrapper is not even resolved.
void RenderTexture_ReleaseTemporary(MonoObject* texture)
{
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseTempBuffer(ResolveWrapperTo<RenderTexture>(texture));
}

int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    // The texture arrives as an ordinary argument named by the script, but it is resolved the same
    // way as a self object would be, by the raising lookup.
    return GetNativeObjectOrRaise<RenderTexture>(texture).GetDataWidth();
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    return GetNativeObjectOrRaise<RenderTexture>(texture).GetDataHeight();
}

// The functions above are local to this file, so these entries are how they are reached from
// outside; a new call needs an entry here as well as a function.
const InternalCallTable kRenderTextureCalls("VeltoEngine.RenderTexture",
                                            {
                                                INTERNAL_CALL("GetTemporary", RenderTexture_GetTemporary),
                                                INTERNAL_CALL("ReleaseTemporary", RenderTexture_ReleaseTemporary),
                                                INTERNAL_CALL("Internal_GetWidth", RenderTexture_Internal_GetWidth),
                                                INTERNAL_CALL("Internal_GetHeight", RenderTexture_Internal_GetHeight),
                                            });
} // namespace
