namespace VeltoEngine
{
// The frame a movement or a turn is given in.
public enum Space
{
    World = 0,
    Local = 1,
}
}
