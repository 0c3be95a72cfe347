namespace VeltoEngine
{
// What a script may ask the user to allow. The values combine.
public enum UserAuthorization
{
    WebCam = 1,
    Microphone = 2,
}
}
