using System.IO;
using System.Text;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Server
{
// A fresh installation for each test: its own settings file and preferences in a temporary folder, a new saved-value
// store, server-time keeper and server client, and the loopback server as the game's base address.
public static class GameData
{
    public const float LongTimeLimit = 1000000.0f;
    public const float GameTimeLimit = 10.0f;
    static string folder;
    // What the game holds a bundle to; a test may lower it for a body that never ends.
    static readonly int DefaultBundleSizeLimit = ServerConfig.BundleSizeLimit;

    public static string Folder
    {
        get { return folder; }
    }

    public static string PreferencesPath
    {
        get { return Path.Combine(folder, "preferences.txt"); }
    }

    // The server's root, ending in a slash.
    public static string Open()
    {
        folder = Path.Combine(Path.GetTempPath(), "morik-gamedata-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(folder);
        GameSettings.Folder = folder;
        Device.OpenPreferences(PreferencesPath);
        string root = WebServer.Start() + "/";
        ServerConfig.BaseUrlEnv0 = root;
        ServerConfig.AssetBaseUrl = root;
        ServerConfig.Environment = 0;
        ServerConfig.CacheDisabled = false;
        ServerConfig.ReplyDelaySeconds = 0;
        // Test frames outrun the network by far, so game time would stall a good request; stall tests set the
        // game's own limit.
        ServerConfig.ReplyTimeLimit = LongTimeLimit;
        ServerConfig.BundleSizeLimit = DefaultBundleSizeLimit;
        return root;
    }

    public static void Close()
    {
        Forget(SaveDatabaseStore.Instance);
        Forget(ServerTime.Instance);
        Forget(APIClient.Instance);
        WebServer.Stop();
        Device.ClosePreferences();
        GameSettings.Folder = null;
        Directory.Delete(folder, true);
    }

    // Gone at once, as after a restart of the game.
    public static void Forget(Component component)
    {
        if (component != null)
            Object.DestroyImmediate(component.gameObject);
    }

    public static void Serve(string path, string json)
    {
        WebServer.Serve("/" + path, Encoding.UTF8.GetBytes(json), "application/json", 1, 0);
    }
}
}
