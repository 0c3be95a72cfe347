using System;
using System.Reflection.Emit;

namespace VeltoEngine.Tests
{
// Code made while the program runs, which only a runtime that compiles as it goes can run (Tests/Scripting).
public static class EmittedCode
{
    public static int Answer()
    {
        DynamicMethod method = new DynamicMethod("Answer", typeof(int), Type.EmptyTypes);
        ILGenerator code = method.GetILGenerator();
        code.Emit(OpCodes.Ldc_I4, 42);
        code.Emit(OpCodes.Ret);
        return ((Func<int>)method.CreateDelegate(typeof(Func<int>)))();
    }
}
}
