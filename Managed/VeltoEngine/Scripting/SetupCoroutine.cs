using System;
using System.Reflection;

namespace VeltoEngine
{
// Calls a script method by name through reflection, for the engine when it cannot pass the argument itself. What the
// call throws goes back to the engine, which logs it.
static class SetupCoroutine
{
    const BindingFlags kInstance = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic |
                                   BindingFlags.Instance;
    const BindingFlags kStatic = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic |
                                 BindingFlags.Static;

    static object InvokeMember(object target, string name, object argument)
    {
        object[] arguments = argument != null ? new object[] {argument} : null;
        return target.GetType().InvokeMember(name, kInstance, null, target, arguments, null, null, null);
    }

    static object InvokeStatic(Type type, string name, object argument)
    {
        object[] arguments = argument != null ? new object[] {argument} : null;
        return type.InvokeMember(name, kStatic, null, null, arguments, null, null, null);
    }
}
}
