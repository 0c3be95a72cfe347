// What the OpenGL ES 2.0 device's source files share and nothing else sees: the GL headers, the error check, the
// device state objects, render surfaces and the texture format table.
#pragma once

#include "Graphics/Device/GfxDevice.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>

// Every GL call of the device is checked in debug builds; a failure is logged and the device carries on.
void CheckGLES2Error(const char* file, int line);
#ifndef NDEBUG
#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckGLES2Error(__FILE__, __LINE__);                                                                           \
    } while (false)
#else
#define GLES_CHK(call) call
#endif

struct DeviceBlendState
{
    GfxBlendState source;
    bool blendEnabled = false;
    GLenum srcColor = GL_ONE;
    GLenum dstColor = GL_ZERO;
    GLenum srcAlpha = GL_ONE;
    GLenum dstAlpha = GL_ZERO;
    GLenum colorOp = GL_FUNC_ADD;
    GLenum alphaOp = GL_FUNC_ADD;
};

struct DeviceDepthState
{
    GfxDepthState source;
    GLenum func = GL_LEQUAL;
    bool testEnabled = true;
};

struct DeviceRasterState
{
    GfxRasterState source;
};

struct DeviceStencilState
{
    GfxStencilState source;
};

// A colour or depth surface: a texture when it has a texture ID (or must be sampled), else a renderbuffer.
struct RenderSurface
{
    TextureID textureID = 0;
    unsigned texture = 0;
    unsigned renderbuffer = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    int dimension = 2;
    int format = 0;
    std::uint32_t flags = 0;
    bool isColor = true;
    bool hasStencil = false;
    std::uint32_t memoryBytes = 0;
};

// How the device stores one texture format code: its GL format and type, or a conversion to RGBA bytes.
struct GLES2TextureFormat
{
    GLenum internalFormat = 0; // GL_RGBA etc.; or the compressed format
    GLenum format = 0;
    GLenum type = 0;
    bool isCompressed = false;
    int convertTo = 0; // texture format code the pixels are converted to first; 0 none
};

// The table entry for `format` under the current capabilities; false when the device cannot store it.
bool GetGLES2TextureFormat(int format, GLES2TextureFormat& out);

// Bytes of one level of an image of a texture format, as the texture formats define them.
std::size_t GetGLES2LevelSize(int format, int width, int height);
bool IsGLES2CompressedFormat(int format);

// The GL enums of the shader language's codes.
GLenum GLES2CompareFunction(int compare);
GLenum GLES2BlendFactor(int factor);
GLenum GLES2BlendOp(int op);
GLenum GLES2StencilOp(int op);

// The GL_DEPTH_COMPONENT fallbacks that GLES 2.0 names only in extensions.
#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif
#ifndef GL_HALF_FLOAT_OES
#define GL_HALF_FLOAT_OES 0x8D61
#endif
