using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

// The object hierarchy: paths, roots, searches up the parents, children and widgets made with the right layer and
// depth, activation of branches, layers and destruction that is safe in and out of play.
public static partial class UIKitTools
{
    // The layer's bit of a culling mask.
    const int kLayerBits = 31;
    // How far in front of the widgets a touch collider lies for each depth level.
    const float kColliderDepthStep = 0.25f;
    static readonly Vector3 kWidgetScale = new Vector3(100f, 100f, 1f);

    // The names from the root down to the object, for messages.
    public static string GetHierarchyPath(GameObject target)
    {
        string path = target.name;
        for (Transform t = target.transform.parent; t != null; t = t.parent)
            path = t.name + UIKitLiterals.kPathSeparator + path;
        return UIKitLiterals.kHierarchyPathDelimiter + path + UIKitLiterals.kHierarchyPathDelimiter;
    }

    public static GameObject GetTopmostObject(GameObject target)
    {
        Transform t = target.transform;
        while (t.parent != null)
            t = t.parent;
        return t.gameObject;
    }

    // A transform counts as its own descendant.
    public static bool IsDescendant(Transform parent, Transform child)
    {
        if (parent == null || child == null)
            return false;
        for (Transform t = child; t != null; t = t.parent)
        {
            if (t == parent)
                return true;
        }
        return false;
    }

    // The component on the object, or else on its nearest ancestor that has one.
    public static T FindInParents<T>(GameObject target) where T : Component
    {
        if (target == null)
            return null;
        for (Transform t = target.transform; t != null; t = t.parent)
        {
            T found = t.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    public static T[] FindAllOfType<T>() where T : Component
    {
        Object[] found = Object.FindObjectsOfType(typeof(T));
        var typed = new T[found.Length];
        for (int i = 0; i < found.Length; ++i)
            typed[i] = (T)found[i];
        return typed;
    }

    // The first camera, in the engine's order, whose culling mask holds the layer.
    public static Camera FindCameraForLayer(int layer)
    {
        int mask = 1 << (layer & kLayerBits);
        foreach (Camera camera in FindAllOfType<Camera>())
        {
            if ((camera.cullingMask & mask) != 0)
                return camera;
        }
        return null;
    }

    // One more than the highest depth of the widgets on and below the object; 0 without one.
    public static int NextFreeDepth(GameObject target)
    {
        int highest = -1;
        foreach (UIWidget widget in target.GetComponentsInChildren<UIWidget>())
            highest = Mathf.Max(highest, widget.depth);
        return highest + 1;
    }

    // The type's full name less the toolkit's prefix, or else less the engine's namespace.
    public static string TypeDisplayName(Type type)
    {
        string name = type.FullName;
        if (name.StartsWith(UIKitLiterals.kKitTypePrefix, StringComparison.Ordinal))
            return name.Substring(UIKitLiterals.kKitTypePrefix.Length);
        if (name.StartsWith(UIKitLiterals.kEngineTypePrefix, StringComparison.Ordinal))
            return name.Substring(UIKitLiterals.kEngineTypePrefix.Length);
        return name;
    }

    public static void SendToAllObjects(string message)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(GameObject)))
            ((GameObject)found).SendMessage(message, SendMessageOptions.DontRequireReceiver);
    }

    public static void SendToAllObjects(string message, object argument)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(GameObject)))
            ((GameObject)found).SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }

    // A new object at the parent's origin, on its layer; a root object without a parent.
    public static GameObject AddChild(GameObject parent)
    {
        var child = new GameObject();
        if (parent != null)
            Attach(child, parent);
        return child;
    }

    public static GameObject AddChild(GameObject parent, GameObject prefab)
    {
        var copy = Object.Instantiate(prefab) as GameObject;
        if (copy != null && parent != null)
            Attach(copy, parent);
        return copy;
    }

    static void Attach(GameObject child, GameObject parent)
    {
        Transform t = child.transform;
        t.parent = parent.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        child.layer = parent.layer;
    }

    public static T AddChildWithComponent<T>(GameObject parent) where T : Component
    {
        GameObject child = AddChild(parent);
        child.name = TypeDisplayName(typeof(T));
        return child.AddComponent<T>();
    }

    // In front of every widget already below the parent, 100 units square, on the parent's layer.
    public static T AddWidget<T>(GameObject parent) where T : UIWidget
    {
        int depth = NextFreeDepth(parent);
        T widget = AddChildWithComponent<T>(parent);
        widget.depth = depth;
        Transform t = widget.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = kWidgetScale;
        widget.gameObject.layer = parent.layer;
        return widget;
    }

    // A trigger box around the widgets on and below the object, flat, in front of them by their depth.
    public static BoxCollider FitTouchCollider(GameObject target)
    {
        if (target == null)
            return null;
        var box = target.GetComponent<Collider>() as BoxCollider;
        if (box == null)
        {
            Collider other = target.GetComponent<Collider>();
            if (other != null)
            {
                if (Application.isPlaying)
                    Object.Destroy(other);
                else
                    Object.DestroyImmediate(other);
            }
            box = target.AddComponent<BoxCollider>();
        }
        int depth = NextFreeDepth(target);
        Bounds bounds = UIKitMath.CalculateOwnBounds(target.transform);
        box.isTrigger = true;
        box.center = bounds.center + new Vector3(0f, 0f, -1f) * (depth * kColliderDepthStep);
        box.size = new Vector3(bounds.size.x, bounds.size.y, 0f);
        return box;
    }

    public static bool GetActive(GameObject target)
    {
        return target != null && target.activeInHierarchy;
    }

    public static void SetActiveFlag(GameObject target, bool state)
    {
        target.SetActive(state);
    }

    public static void SetActive(GameObject target, bool state)
    {
        if (state)
            ActivateBranch(target.transform);
        else
            DeactivateBranch(target.transform);
    }

    public static void SetChildrenActive(GameObject target, bool state)
    {
        Transform t = target.transform;
        for (int i = 0; i < t.childCount; ++i)
            SetActive(t.GetChild(i).gameObject, state);
    }

    // Switches the object on, and its children down to the first level that already has one switched on.
    public static void ActivateBranch(Transform t)
    {
        t.gameObject.SetActive(true);
        for (int i = 0; i < t.childCount; ++i)
        {
            if (t.GetChild(i).gameObject.activeSelf)
                return;
        }
        for (int i = 0; i < t.childCount; ++i)
            ActivateBranch(t.GetChild(i));
    }

    // The children keep their own flags and go inactive through their parent.
    public static void DeactivateBranch(Transform t)
    {
        t.gameObject.SetActive(false);
    }

    public static void SetLayerRecursive(GameObject target, int layer)
    {
        target.layer = layer;
        Transform t = target.transform;
        for (int i = 0; i < t.childCount; ++i)
            SetLayerRecursive(t.GetChild(i).gameObject, layer);
    }

    // In play, at the end of the frame, a game object first leaving its parent; outside play, at once.
    public static void Destroy(Object target)
    {
        if (target == null)
            return;
        if (Application.isPlaying)
        {
            var gameObject = target as GameObject;
            if (gameObject != null)
                gameObject.transform.parent = null;
            Object.Destroy(target);
        }
        else
        {
            Object.DestroyImmediate(target);
        }
    }

    // At once in the editor, at the end of the frame elsewhere.
    public static void DestroyNow(Object target)
    {
        if (target == null)
            return;
        if (Application.isEditor)
            Object.DestroyImmediate(target);
        else
            Object.Destroy(target);
    }

    // Lets every widget on and below the object find its panel again after a change of hierarchy.
    public static void RefreshWidgetParents(GameObject target)
    {
        foreach (UIWidget widget in target.GetComponentsInChildren<UIWidget>())
            widget.ReattachToPanel();
    }
}
