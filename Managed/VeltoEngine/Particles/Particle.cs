namespace VeltoEngine
{
// One particle of a particle emitter. Its fields come with the classes that use it.
public struct Particle
{
}
}
