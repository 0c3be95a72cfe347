using System;

namespace VeltoEngine
{
// The textures of depth a camera makes for its shaders.
[Flags]
public enum DepthTextureMode
{
    None = 0,
    Depth = 1,
    DepthNormals = 2,
}
}
