using System;
using System.Collections;

namespace VeltoEngine.Testing
{
// The script behaviour that a [PlayTest] runs on, as one of its coroutines: whatever the test yields, the engine waits
// for. It reports the end, or the exception that ended the test, and never lets an exception reach the engine.
public sealed class TestHost : MonoBehaviour
{
    public bool finished;
    public Exception failure;

    public IEnumerator Run(IEnumerator test)
    {
        while (true)
        {
            object current;
            try
            {
                if (!test.MoveNext())
                    break;
                current = test.Current;
            }
            catch (Exception exception)
            {
                failure = exception;
                break;
            }
            yield return current;
        }
        finished = true;
    }
}
}
