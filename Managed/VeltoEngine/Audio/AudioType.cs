namespace VeltoEngine
{
// The kinds of encoded sound a clip made from a web request may hold.
public enum AudioType
{
    Unknown = 0,
    Aiff = 2,
    It = 10,
    Mod = 12,
    Mpeg = 13,
    OggVorbis = 14,
    S3m = 17,
    Wav = 20,
    Xm = 21,
}
}
