using System;

namespace VeltoEngine.Testing
{
// Marks a test that plays over frames: a method that returns IEnumerator, in place of [Test]. Each `yield return null`
// lets one frame of the engine run before the test goes on. A test still running after MaxFrames frames fails; frames
// spent in Wait.Until are not counted.
[AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
public sealed class PlayTestAttribute : Attribute
{
    public int MaxFrames = 600;
}
}
