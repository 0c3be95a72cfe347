namespace VeltoEngine
{
// How a sub-mesh's indices are read.
public enum MeshTopology
{
    Triangles = 0,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
}
}
