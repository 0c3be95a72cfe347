namespace VeltoEngine
{
// The ears of the scene: the mixer hears its sources from this component's place.
public sealed class AudioListener : AudioBehaviour
{
}
}
