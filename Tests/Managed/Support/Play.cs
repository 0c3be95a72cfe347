using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// What the C# tests need of the engine beyond the script API: scenes made of script behaviours, the frame's clock and
// the log. Each frame of a test advances real time by exactly frameSeconds. Main thread only.
public static class Play
{
    public static extern float frameSeconds
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // A new active game object of that name with a transform and the script.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern MonoBehaviour AddScript(string gameObjectName, Type script);

    // Another script on the game object of `sibling`.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern MonoBehaviour AddScriptBeside(Component sibling, Type script);

    // A humanoid played by an Animator that walks it forwards (+z) at 1.4 a second, with the script on its root.
    // `ikPass` makes the Animator ask its scripts for IK.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern MonoBehaviour AddWalkingHumanoid(string gameObjectName, Type script, bool ikPass);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetActive(Component component, bool active);

    // At once, the component's whole game object.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DestroyGameObject(Component component);

    // The engine's float message, OnJointBreak, to every component of the game object.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SendJointBreak(Component component, float force);

    // The engine's message of that name to every component of the game object, with its value: a boxed int, bool or
    // float, an object for a message of an object, or null.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SendEngineMessage(Component component, string message, object value);

    // A particle system beside `sibling` that emits one particle at once along the game object's z axis at `speed`
    // units a second, and collides with the world's colliders, telling both sides.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void AddParticleSpray(Component sibling, float speed);

    public static extern int frame
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The native coroutine records that a managed Coroutine still refers to: a finalized one counts until the main
    // thread has released it.
    public static extern int coroutinesWithHandles
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // What finalizers handed to the main thread to free, and it has not freed yet.
    public static extern int finalizerReleases
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Game time; inside a fixed step, the fixed clock.
    public static extern float time
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public static extern bool inFixedStep
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The address a script asked the application to open, taken before the player opens it; null when none waits.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string TakeOpenedAddress();

    // Whether a script has asked the application to quit; Application.CancelQuit takes the request back.
    public static extern bool quitRequested
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Writes what the mixer renders from now on to a WAV file of 32-bit floats on two channels at `path`; a new
    // recording ends the one before. False when the file cannot be made.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool RecordSound(string path);

    // Collects what is logged from now until the end of the test.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void CaptureLog();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string[] LoggedMessages();

    // Frees the assets that nothing alive refers to, as a level load does.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UnloadUnusedAssets();

    // Whether an object of that instance ID is in memory; asks nothing of managed code.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool IsLoaded(int instanceID);

    // The instance ID of the script asset that a script behaviour runs.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int ScriptOf(MonoBehaviour behaviour);

    // Takes an object of a file out of memory, as unloading unused assets does; a later reference reads it again.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UnloadFromMemory(int instanceID);

    // A new text asset holding exactly these bytes.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern TextAsset MakeTextAsset(byte[] bytes);

    // Of the first message that has the text in it; empty when there is none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string LoggedStackTraceOf(string text);
}
}
