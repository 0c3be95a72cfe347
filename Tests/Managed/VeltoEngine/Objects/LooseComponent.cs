namespace VeltoEngine.Tests
{
// What a script sees of a component that belongs to no game object, for the native test that makes one.
public static class LooseComponent
{
    public static string Describe(Component loose)
    {
        string owner = loose.gameObject == null ? "no game object" : "a game object";
        try
        {
            System.Console.WriteLine(loose.transform);
            return owner + ", a transform";
        }
        catch (VeltoException refusal)
        {
            return owner + ", " + refusal.Message;
        }
    }
}
}
