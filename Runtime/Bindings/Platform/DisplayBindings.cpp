// The internal calls of VeltoEngine.Display. A handle names a screen of the display manager; one that names no
// connected screen reads as a screen of no size with no buffers.
#include "Bindings/InternalCallTable.h"
#include "Platform/Displays/DisplayManager.h"

#include <cstdint>

namespace
{
// VeltoEngine.RenderBuffer, laid out in sequence.
struct ManagedRenderBuffer
{
    // Order and types must match the managed struct, since scripts pass its memory directly. With
    // 8-byte pointers the id takes bytes 0 to 3, and bufferPointer starts at byte 8 after padding.
    std::int32_t renderTextureInstanceID;
    void* bufferPointer;
};

// Managed code passes a signed pointer-sized number, while the display manager takes an unsigned
// one. The cast keeps the bits.
std::uintptr_t ToHandle(std::intptr_t nativeDisplay)
{
    return static_cast<std::uintptr_t>(nativeDisplay);
}

// The size is fetched once, so width and height come from the same reading.
void Display_GetSystemExtImpl(std::intptr_t nativeDisplay, int* width, int* height)
{
    const DisplaySize size = GetDisplaySize(ToHandle(nativeDisplay));
    *width = size.width;
    *height = size.height;
}

// The rendering size is answered with the system size, so the two calls agree for the same
// display.
void Display_GetRenderingExtImpl(std::intptr_t nativeDisplay, int* width, int* height)
{
    Display_GetSystemExtImpl(nativeDisplay, width, height);
}

// Either buffer may be null when the caller wants only the other. Just bufferPointer is handed on
// for filling; renderTextureInstanceID keeps what the caller put there.
void Display_GetRenderingBuffersImpl(std::intptr_t nativeDisplay, ManagedRenderBuffer* color,
                                     ManagedRenderBuffer* depth)
{
    GetDisplayRenderingBuffers(ToHandle(nativeDisplay), color != nullptr ? &color->bufferPointer : nullptr,
                               depth != nullptr ? &depth->bufferPointer : nullptr);
}

void Display_SetRenderingResolutionImpl(std::intptr_t nativeDisplay, int width, int height)
{
    SetDisplayRenderingResolution(ToHandle(nativeDisplay), width, height);
}

const InternalCallTable kDisplayCalls("VeltoEngine.Display",
                                      {
                                          INTERNAL_CALL("GetSystemExtImpl", Display_GetSystemExtImpl),
                                          INTERNAL_CALL("GetRenderingExtImpl", Display_GetRenderingExtImpl),
                                          INTERNAL_CALL("GetRenderingBuffersImpl", Display_GetRenderingBuffersImpl),
                                          INTERNAL_CALL("SetRenderingResolutionImpl",
                                                        Display_SetRenderingResolutionImpl),
                                      });
} // namespace
