using System;
using System.Collections.Generic;

namespace VeltoEngine
{
// What the engine asks of a script class's attributes, by name. Each walks the class and its bases up to
// MonoBehaviour, reading only the attributes that each class declares itself.
public class AttributeHelperEngine
{
    public AttributeHelperEngine()
    {
    }

    // The component types that the class requires; null when it requires none. A script directly below
    // MonoBehaviour that carries one attribute itself gets its three fields as they are, nulls included; any other
    // gets only the types given.
    public static Type[] GetRequiredComponents(Type klass)
    {
        Type asked = klass;
        List<Type> list = null;
        while (klass != null && klass != typeof(MonoBehaviour))
        {
            object[] attributes = klass.GetCustomAttributes(typeof(RequiredComponentAttribute), false);
            foreach (object attribute in attributes)
            {
                var required = (RequiredComponentAttribute)attribute;
                if (list == null && klass == asked && attributes.Length == 1 && klass.BaseType == typeof(MonoBehaviour))
                    return new Type[] {required.firstType, required.secondType, required.thirdType};
                if (list == null)
                    list = new List<Type>();
                AddIfGiven(list, required.firstType);
                AddIfGiven(list, required.secondType);
                AddIfGiven(list, required.thirdType);
            }
            klass = klass.BaseType;
        }
        return list != null ? list.ToArray() : null;
    }

    static void AddIfGiven(List<Type> list, Type type)
    {
        if (type != null)
            list.Add(type);
    }

    public static bool CheckIsEditorScript(Type klass)
    {
        while (klass != null && klass != typeof(MonoBehaviour))
        {
            if (klass.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length > 0)
                return true;
            klass = klass.BaseType;
        }
        return false;
    }
}
}
