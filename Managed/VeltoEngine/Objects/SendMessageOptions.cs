namespace VeltoEngine
{
// Whether a message must find a receiver. The engine accepts the option and sends the same way with either.
public enum SendMessageOptions
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
}
}
