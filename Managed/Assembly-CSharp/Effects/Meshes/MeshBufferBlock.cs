namespace Glimmer
{
// A fixed run of vertices and a fixed run of indices inside one shared mesh buffer, held by one render object for the
// life of its effect. Indices written into it are absolute vertex numbers.
public class MeshBufferBlock
{
    public SharedMeshBuffer buffer;
    public int firstVertex;
    public int firstIndex;
    public int vertexSpan;
    public int indexSpan;

    public MeshBufferBlock(SharedMeshBuffer buffer, int firstVertex, int vertexSpan, int firstIndex, int indexSpan)
    {
        this.buffer = buffer;
        this.firstVertex = firstVertex;
        this.vertexSpan = vertexSpan;
        this.firstIndex = firstIndex;
        this.indexSpan = indexSpan;
    }
}
}
