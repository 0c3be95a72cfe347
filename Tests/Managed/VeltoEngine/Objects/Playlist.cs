namespace VeltoEngine.Tests
{
// A script asset of its own, with no game object.
public class Playlist : ScriptableObject
{
    public int songCount;
}
}
