namespace VeltoEngine
{
// Whether a render texture's colours are read and written as they are or converted from and to sRGB.
public enum RenderTextureReadWrite
{
    Default = 0,
    Linear = 1,
    sRGB = 2,
}
}
