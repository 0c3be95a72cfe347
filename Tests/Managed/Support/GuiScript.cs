using System;
using System.Collections.Generic;

namespace VeltoEngine.Testing
{
// A script whose OnGUI runs what a test gives it, and remembers the type of every event it was called for.
public class GuiScript : MonoBehaviour
{
    public Action draw;
    public readonly List<EventType> seen = new List<EventType>();

    public static GuiScript Add(Action draw)
    {
        GuiScript script = (GuiScript)Play.AddScript("GUI", typeof(GuiScript));
        script.draw = draw;
        return script;
    }

    private void OnGUI()
    {
        seen.Add(Event.current.type);
        if (draw != null)
            draw();
    }

    public static Vector2 Centre(Rect r)
    {
        return new Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }

    public static bool repainting
    {
        get { return Event.current.type == EventType.Repaint; }
    }
}
}
