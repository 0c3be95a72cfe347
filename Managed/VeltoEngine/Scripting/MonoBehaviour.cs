using System.Collections;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The base of every script component. The engine makes and links each instance, and calls its methods by name: Awake,
// OnEnable, Start, Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy and the messages. Main thread only.
public class MonoBehaviour : Behaviour
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern MonoBehaviour();

    // Runs the routine up to its first yield at once; null when it ended there.
    public Coroutine StartCoroutine(IEnumerator routine)
    {
        return StartCoroutine_Auto(routine);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Coroutine StartCoroutine_Auto(IEnumerator routine);

    // The method may take one argument; one that returns no IEnumerator simply runs, and null is returned.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Coroutine StartCoroutine(string methodName, object value);

    public Coroutine StartCoroutine(string methodName)
    {
        return StartCoroutine(methodName, null);
    }

    // Stops this behaviour's coroutines started by that name while they wait for a time, a frame or a pass.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void StopCoroutine(string methodName);

    public extern bool useGUILayout
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
