using System;
using System.Collections.Generic;
using VeltoEngineInternal;

namespace VeltoEngine
{
// Keeps each script's and each window's layout between the events of a frame. On the layout event the layout calls
// build a new tree of entries in the selected cache and the end of the pass places it; every later event of the frame
// makes the same calls and gets the placed rectangles back in call order. Main thread only.
public partial class GUILayoutUtility
{
    // One script's or window's layout: the innermost open group, the stack of open groups (the root at the bottom)
    // and the free-standing areas.
    internal sealed class LayoutCache
    {
        internal GUILayoutGroup topLevel = new GUILayoutGroup();
        internal ObjectStack layoutGroups = new ObjectStack();
        internal GUILayoutGroup windows = new GUILayoutGroup();

        internal LayoutCache()
        {
            layoutGroups.Push(topLevel);
        }
    }

    // Caches are never dropped: an ID keeps its cache for the life of the process.
    private static readonly Dictionary<int, LayoutCache> storedLayouts = new Dictionary<int, LayoutCache>();
    private static readonly Dictionary<int, LayoutCache> storedWindows = new Dictionary<int, LayoutCache>();

    // The working cache; selecting one copies its three references here.
    internal static LayoutCache current = new LayoutCache();

    private static readonly Rect dummyRect = new Rect(0, 0, 1, 1);

    private static GUIStyle s_SpaceStyle;

    internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
    {
        Dictionary<int, LayoutCache> store = isWindow ? storedWindows : storedLayouts;
        LayoutCache cache;
        if (!store.TryGetValue(instanceID, out cache))
        {
            cache = new LayoutCache();
            store[instanceID] = cache;
        }
        current.topLevel = cache.topLevel;
        current.layoutGroups = cache.layoutGroups;
        current.windows = cache.windows;
        return cache;
    }

    internal static void Begin(int instanceID)
    {
        LayoutCache cache = SelectIDList(instanceID, false);
        if (Event.current.type == EventType.Layout)
            StartTree(cache, new GUILayoutGroup());
        else
            Reselect(cache);
    }

    internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
    {
        LayoutCache cache = SelectIDList(windowID, true);
        if (Event.current.type == EventType.Layout)
        {
            GUILayoutGroup root = new GUILayoutGroup();
            root.style = style;
            root.windowID = windowID;
            if (options != null)
                root.ApplyOptions(options);
            StartTree(cache, root);
        }
        else
        {
            Reselect(cache);
        }
    }

    private static void StartTree(LayoutCache cache, GUILayoutGroup root)
    {
        current.topLevel = cache.topLevel = root;
        current.layoutGroups.Clear();
        current.layoutGroups.Push(root);
        current.windows = cache.windows = new GUILayoutGroup();
    }

    private static void Reselect(LayoutCache cache)
    {
        current.topLevel = cache.topLevel;
        current.layoutGroups = cache.layoutGroups;
        current.windows = cache.windows;
    }

    // A script's root is limited to the screen; a window's root is sized from the window's rectangle.
    internal static void Layout()
    {
        if (current.topLevel.windowID == -1)
        {
            GUILayoutGroup root = current.topLevel;
            root.CalcWidth();
            root.SetHorizontal(0, Mathf.Min(Screen.width, root.maxWidth));
            root.CalcHeight();
            root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
        }
        else
        {
            LayoutSingleGroup(current.topLevel);
        }
        LayoutFreeGroup(current.windows);
    }

    internal static void LayoutFillScreen()
    {
        GUILayoutGroup root = current.topLevel;
        root.CalcWidth();
        root.SetHorizontal(0, Screen.width);
        root.CalcHeight();
        root.SetVertical(0, Screen.height);
        LayoutFreeGroup(current.windows);
    }

    internal static void LayoutFreeGroup(GUILayoutGroup freeGroups)
    {
        foreach (GUILayoutEntry entry in freeGroups.entries)
            LayoutSingleGroup((GUILayoutGroup)entry);
        freeGroups.ResetCursor();
    }

    private static void LayoutSingleGroup(GUILayoutGroup group)
    {
        if (!group.isWindow)
        {
            float givenMinWidth = group.minWidth;
            float givenMaxWidth = group.maxWidth;
            group.CalcWidth();
            group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, givenMinWidth, givenMaxWidth));
            float givenMinHeight = group.minHeight;
            float givenMaxHeight = group.maxHeight;
            group.CalcHeight();
            group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, givenMinHeight, givenMaxHeight));
        }
        else
        {
            group.CalcWidth();
            Rect windowRect = Internal_GetWindowRect(group.windowID);
            group.SetHorizontal(windowRect.x, Mathf.Clamp(windowRect.width, group.minWidth, group.maxWidth));
            group.CalcHeight();
            group.SetVertical(windowRect.y, Mathf.Clamp(windowRect.height, group.minHeight, group.maxHeight));
            Internal_MoveWindow(group.windowID, group.rect);
        }
    }

    internal static GUILayoutGroup CreateGroupOfType(Type groupType)
    {
        if (groupType == typeof(GUILayoutGroup))
            return new GUILayoutGroup();
        if (groupType == typeof(GUIScrollGroup))
            return new GUIScrollGroup();
        if (groupType == null || !typeof(GUILayoutGroup).IsAssignableFrom(groupType))
            throw new ArgumentException("A layout group must be made of GUILayoutGroup or a class derived from it.");
        return (GUILayoutGroup)Activator.CreateInstance(groupType);
    }

    internal static GUILayoutGroup BeginLayoutGroup(GUIStyle style, GUILayoutOption[] options, Type groupType)
    {
        GUILayoutGroup group;
        switch (Event.current.type)
        {
        case EventType.Layout:
        case EventType.Used:
            group = CreateGroupOfType(groupType);
            group.style = style;
            if (options != null)
                group.ApplyOptions(options);
            current.topLevel.Add(group);
            break;
        default:
            group = TakeGroup(current.topLevel);
            break;
        }
        OpenGroup(group);
        return group;
    }

    internal static void EndLayoutGroup()
    {
        current.layoutGroups.Pop();
        current.topLevel = (GUILayoutGroup)current.layoutGroups.Peek();
    }

    internal static GUILayoutGroup BeginLayoutArea(GUIStyle style, Type groupType)
    {
        GUILayoutGroup group;
        switch (Event.current.type)
        {
        case EventType.Layout:
        case EventType.Used:
            group = CreateGroupOfType(groupType);
            group.style = style;
            current.windows.Add(group);
            break;
        default:
            group = TakeGroup(current.windows);
            break;
        }
        OpenGroup(group);
        return group;
    }

    private static GUILayoutGroup TakeGroup(GUILayoutGroup parent)
    {
        GUILayoutGroup group = parent.GetNext() as GUILayoutGroup;
        if (group == null)
            throw new ArgumentException("GUILayout: a group was expected here, as on the layout event; event " +
                                        Event.current.type);
        group.ResetCursor();
        return group;
    }

    private static void OpenGroup(GUILayoutGroup group)
    {
        current.layoutGroups.Push(group);
        current.topLevel = group;
    }

    // A rectangle for content drawn in a style: recorded on the layout event, handed out in call order afterwards.
    public static Rect GetRect(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
    {
        GUIUtility.CheckOnGUI();
        switch (Event.current.type)
        {
        case EventType.Layout:
            if (style.isHeightDependantOnWidth)
            {
                current.topLevel.Add(new GUIWordWrapSizer(style, content, options));
            }
            else
            {
                Vector2 size = style.CalcSize(content);
                current.topLevel.Add(new GUILayoutEntry(size.x, size.x, size.y, size.y, style, options));
            }
            return dummyRect;
        case EventType.Used:
            return dummyRect;
        default:
            return current.topLevel.GetNext().rect;
        }
    }

    // The style that marks an entry as a space; each read clears its horizontal stretch again.
    internal static GUIStyle spaceStyle
    {
        get
        {
            if (s_SpaceStyle == null)
                s_SpaceStyle = new GUIStyle();
            s_SpaceStyle.stretchWidth = false;
            return s_SpaceStyle;
        }
    }

    internal static bool IsSpaceStyle(GUIStyle style)
    {
        return s_SpaceStyle != null && ReferenceEquals(style, s_SpaceStyle);
    }
}
}
