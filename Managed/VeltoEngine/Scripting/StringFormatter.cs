namespace VeltoEngine
{
// The one place where the engine's value types and the GUI build their text: composite formatting in the
// current culture.
public static class StringFormatter
{
    public static string Format(string format, object[] args)
    {
        return string.Format(format, args);
    }
}
}
