using System;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class ScreenTests
{
    // The kernel's own account of the system, as the platform layer reads it.
    static string Kernel(string name)
    {
        return File.ReadAllText("/proc/sys/kernel/" + name).Trim();
    }

    [Test]
    public void TheSystemTellsTheSameEveryTime()
    {
        string system = SystemInfo.operatingSystem;
        Assert.AreEqual(Kernel("ostype") + " " + Kernel("osrelease"), system);
        Assert.AreEqual(system, SystemInfo.operatingSystem);
        Assert.IsNotEmpty(SystemInfo.deviceModel);
        if (File.Exists("/proc/sys/kernel/arch"))
            Assert.AreEqual(Kernel("arch"), SystemInfo.deviceModel);
    }

    // Each read asks the screen again: its size in pixels and its orientation as it was last laid out.
    [Test]
    public void TheSizeAndOrientationAreThoseTheScreenLastHad()
    {
        int width = Screen.width;
        int height = Screen.height;
        ScreenOrientation orientation = Screen.orientation;
        try
        {
            Device.UseScreenOf(270, 480, (int)ScreenOrientation.Portrait);
            Assert.AreEqual(new[] {270, 480}, new[] {Screen.width, Screen.height});
            Assert.AreEqual(ScreenOrientation.Portrait, Screen.orientation);
            Device.UseScreenOf(480, 270, (int)ScreenOrientation.LandscapeRight);
            Assert.AreEqual(new[] {480, 270}, new[] {Screen.width, Screen.height});
            Assert.AreEqual(ScreenOrientation.LandscapeRight, Screen.orientation);
        }
        finally
        {
            Device.UseScreenOf(width, height, (int)orientation);
        }
    }

    // The clock the GUI times its repeats by is the local one.
    [Test]
    public void TheSystemClockIsTheLocalTime()
    {
        PropertyInfo now = typeof(Screen).Assembly.GetType("VeltoEngine.SystemClock").GetProperty("now");
        DateTime before = DateTime.Now;
        var read = (DateTime)now.GetValue(null, null);
        Assert.AreEqual(DateTimeKind.Local, read.Kind);
        Assert.That(read, Is.InRange(before, DateTime.Now));
    }
}
}
