using System.IO;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A preferences file of its own for one test, removed again afterwards.
public class TestPreferences
{
    string folder;

    public static TestPreferences Open()
    {
        var opened = new TestPreferences();
        opened.folder = Path.Combine(Path.GetTempPath(), "widgets-prefs-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(opened.folder);
        Device.OpenPreferences(Path.Combine(opened.folder, "preferences.txt"));
        return opened;
    }

    public void Close()
    {
        Device.ClosePreferences();
        Directory.Delete(folder, true);
    }
}
}
