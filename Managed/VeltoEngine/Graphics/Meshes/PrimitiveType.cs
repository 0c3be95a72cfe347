namespace VeltoEngine
{
// The built-in shapes of GameObject.CreatePrimitive.
public enum PrimitiveType
{
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
}
}
