using System.Collections;

namespace VeltoEngineInternal
{
// The stack of objects that the immediate-mode GUI keeps its state on.
public class ObjectStack : Stack
{
    public ObjectStack() : base()
    {
    }
}
}
