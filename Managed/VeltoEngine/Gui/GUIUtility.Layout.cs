namespace VeltoEngine
{
// What a script's GUI pass does on the managed GUI's side at its start and its end: the skin, the scroll views and
// the automatic layout.
public static partial class GUIUtility
{
    static partial void Internal_ResetSkin()
    {
        GUI.BeginPass();
    }

    static partial void Internal_BeginLayout(int instanceID)
    {
        GUILayoutUtility.SelectIDList(instanceID, false);
        GUILayoutUtility.Begin(instanceID);
    }

    // Window functions run inside the pass may have selected their own caches; the script's is selected again.
    static partial void Internal_EndLayout(int layoutType, bool isLayoutEvent)
    {
        if (isLayoutEvent)
        {
            if (layoutType == 1)
                GUILayoutUtility.Layout();
            else if (layoutType == 2)
                GUILayoutUtility.LayoutFillScreen();
        }
        GUILayoutUtility.SelectIDList(s_OriginalID, false);
    }
}
}
