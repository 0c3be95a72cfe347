namespace VeltoEngine
{
// A part of a game object. Its members arrive with the rest of the object model's script API.
public class Component : Object
{
}
}
