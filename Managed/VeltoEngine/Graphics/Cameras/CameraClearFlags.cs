namespace VeltoEngine
{
// What a camera clears before it draws.
public enum CameraClearFlags
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
}
}
