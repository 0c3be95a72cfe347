namespace VeltoEngine
{
// The base of the sound components.
public class AudioBehaviour : Behaviour
{
}
}
