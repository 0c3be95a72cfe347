namespace VeltoEngine
{
// How the content is turned on the screen, numbered as the phone numbers its interface orientations.
public enum ScreenOrientation
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
}
}
