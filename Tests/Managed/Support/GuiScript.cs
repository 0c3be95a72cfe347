using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// A script whose OnGUI runs what a test gives it. The test engine renders nothing, so this script runs the GUI's
// repaint once a frame, after the updates.
public class GuiScript : MonoBehaviour
{
    public Action draw;

    // On the test screen, 540 x 960, so that touches land where they are given.
    public static GuiScript Add(Action draw)
    {
        Device.UseScreen();
        GuiScript script = (GuiScript)Play.AddScript("GUI", typeof(GuiScript));
        script.draw = draw;
        return script;
    }

    // Paints the whole test screen black behind every other GUI script, for a test that reads the screen back:
    // nothing else clears it. The texture goes with the script.
    public static GuiScript AddBlackGround()
    {
        var black = new Texture2D(2, 2);
        for (int i = 0; i < 4; ++i)
            black.SetPixel(i % 2, i / 2, Color.black);
        black.Apply();
        GuiScript script = Add(() =>
        {
            GUI.depth = 10;
            GUI.DrawTexture(new Rect(0, 0, 540, 960), black);
        });
        script.ground = black;
        return script;
    }

    private Texture2D ground;
    private static int s_RepaintedFrame = -1;

    private void OnDestroy()
    {
        if (ground != null)
            VeltoEngine.Object.Destroy(ground);
    }

    private void LateUpdate()
    {
        if (s_RepaintedFrame == Play.frame)
            return;
        s_RepaintedFrame = Play.frame;
        Repaint();
    }

    private void OnGUI()
    {
        if (draw != null)
            draw();
    }

    public static Vector2 Centre(Rect r)
    {
        return new Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }

    // Into the GUI manager's queue, handed to the scripts at the next frame. Positions from the top left.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Queue(EventType type, float x, float y, float deltaX, float deltaY, KeyCode keyCode,
                                    char character, EventModifiers modifiers);

    public static void QueueKey(Event key)
    {
        Queue(EventType.KeyDown, 0, 0, 0, 0, key.keyCode, key.character, key.modifiers);
    }

    // The GUI's repaint of a rendered frame.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Repaint();

    public static bool repainting
    {
        get { return Event.current.type == EventType.Repaint; }
    }
}
}
