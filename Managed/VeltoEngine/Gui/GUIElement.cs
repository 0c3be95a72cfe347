namespace VeltoEngine
{
// A component drawn in screen space by the GUI layers of the cameras that see its layer; GUILayer.HitTest finds the
// one under a point.
public class GUIElement : Behaviour
{
}
}
