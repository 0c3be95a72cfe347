using System.Runtime.CompilerServices;

namespace VeltoEngine.Tests
{
// A real HTTP server on the loopback address, run by the test program. Every path that nothing serves answers 404;
// "/echo" answers with the request's method, content type and body, one to a line.
public static class WebServer
{
    // The address of the server's root, without the closing slash.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string Start();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Stop();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Serve(string path, byte[] body, string contentType, int pieces, int pauseMilliseconds);

    // Announces the whole body but sends only its first bytes, then closes the connection.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ServeCut(string path, byte[] body, int sentBytes);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ServeStatus(string path, int code, byte[] body);

    // Announces a body and sends nothing more until the server stops.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ServeStalled(string path);

    // A body of `piece` sent `count` times over, its length announced or not; a large count makes an endless body.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ServeRepeated(string path, string piece, int count, bool announced);

    // The body whole, once ReleaseHeld is called: until then each request of the path waits unanswered.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ServeHeld(string path, byte[] body);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ReleaseHeld();

    // The path and query of every request so far, in order of arrival.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string[] RequestTargets();

    // How many connections are still open: one closes once its reply is sent, or once its client has gone.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int OpenConnections();

    // Makes the named cache the current one; "Shared" is the user's.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UseCache(string name);
}
}
