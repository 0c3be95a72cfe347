using System.IO;

// Reading and writing the files of the user's folder, where anything may stand in a file's place: a link (to a device
// that gives bytes without end, or out of the folder) or a named pipe, whose opening waits for ever for its other end.
// The game writes plain files only, by a temporary file that takes the file's place, so anything else is damage.
public static class UserFiles
{
    // The bytes of a plain file: null when there is none, and for a link or a folder. A file of no bytes is not
    // opened, so a named pipe, which shows as one, reads as an empty file. At most the length the file had when
    // looked at is read.
    public static byte[] ReadAllBytes(string path)
    {
        var info = new FileInfo(path);
        if (!info.Exists || (info.Attributes & (FileAttributes.ReparsePoint | FileAttributes.Directory)) != 0)
            return null;
        long length = info.Length;
        if (length <= 0)
            return new byte[0];
        if (length > int.MaxValue)
            throw new IOException("the file " + path + " is too large");
        var bytes = new byte[length];
        int read = 0;
        using (var stream = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.ReadWrite))
        {
            while (read < bytes.Length)
            {
                int got = stream.Read(bytes, read, bytes.Length - read);
                if (got <= 0)
                    break;
                read += got;
            }
        }
        if (read == bytes.Length)
            return bytes;
        var shorter = new byte[read];
        System.Array.Copy(bytes, shorter, read);
        return shorter;
    }

    // Writes a temporary file afresh: whatever stood at its path (a pipe, a link) is removed first, so that the
    // write makes a plain file of its own.
    public static void WriteTemporary(string path, byte[] bytes)
    {
        if (File.Exists(path))
            File.Delete(path);
        using (var stream = new FileStream(path, FileMode.CreateNew, FileAccess.Write, FileShare.None))
            stream.Write(bytes, 0, bytes.Length);
    }
}
