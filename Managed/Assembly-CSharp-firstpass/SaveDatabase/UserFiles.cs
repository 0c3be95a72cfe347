using System.IO;
using VeltoEngine;

// Reading and writing the files of the user's folder, where anything may stand in a file's place: a link (to a device
// that gives bytes without end, or out of the folder) or a named pipe, whose opening waits for ever for its other end.
// The game writes plain files only, by a temporary file that takes the file's place, so anything else is damage. So
// is a file past the bound of its kind, which is refused unread and kept aside (docs/player.md lists the bounds, the
// engine's beside them).
public static class UserFiles
{
    public const long Kilobyte = 1024;
    public const long Megabyte = 1024 * Kilobyte;
    public const string DamagedSuffix = ".damaged";

    // The bytes of a plain file: null when there is none, and for a link or a folder. A file of no bytes is not
    // opened, so a named pipe, which shows as one, reads as an empty file. At most the length the file had when
    // looked at is read; a file longer than `bound` is not read at all and raises FileTooLargeException.
    public static byte[] ReadAllBytes(string path, long bound)
    {
        var info = new FileInfo(path);
        if (!info.Exists || (info.Attributes & (FileAttributes.ReparsePoint | FileAttributes.Directory)) != 0)
            return null;
        long length = info.Length;
        if (length <= 0)
            return new byte[0];
        if (length > bound)
            throw new FileTooLargeException(path, length, bound);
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

    // The first of PATH.damaged, PATH.damaged2, ... at which nothing lies.
    public static string FindFreeDamagedPath(string path)
    {
        string aside = path + DamagedSuffix;
        for (int number = 2; File.Exists(aside) || Directory.Exists(aside); ++number)
            aside = path + DamagedSuffix + number.ToString(System.Globalization.CultureInfo.InvariantCulture);
        return aside;
    }

    // Moves the damaged file `what` ("settings file") at `path` to a free damaged name, and logs one warning that says
    // what `fault` tells of it and where it is kept; or an error when it cannot be moved, then false.
    public static bool SetAside(string path, string what, string fault)
    {
        string aside = FindFreeDamagedPath(path);
        try
        {
            File.Move(path, aside);
        }
        catch (System.Exception error)
        {
            if (!(error is IOException || error is System.UnauthorizedAccessException))
                throw;
            Debug.LogError("The " + what + " " + path + " " + fault + "; it could not be set aside: " + error.Message);
            return false;
        }
        Debug.LogWarning("The " + what + " " + path + " " + fault + "; it is kept as " + aside);
        return true;
    }

    // "3 GB", "1.5 MB", "512 bytes", as the engine says them.
    public static string DescribeByteCount(long bytes)
    {
        long[] units = { 1024 * Megabyte, Megabyte, Kilobyte };
        string[] names = { "GB", "MB", "KB" };
        for (int index = 0; index < units.Length; ++index)
        {
            if (bytes < units[index])
                continue;
            if (bytes % units[index] == 0)
                return (bytes / units[index]).ToString(System.Globalization.CultureInfo.InvariantCulture) + " " +
                       names[index];
            return ((double)bytes / units[index]).ToString("0.0", System.Globalization.CultureInfo.InvariantCulture) +
                   " " + names[index];
        }
        return bytes.ToString(System.Globalization.CultureInfo.InvariantCulture) + " bytes";
    }
}

// A file past the bound of its kind, left unread. Its message says so: "holds 3 GB, more than the 1 MB it may hold".
public class FileTooLargeException : IOException
{
    public readonly string path;
    public readonly long length;
    public readonly long bound;

    public FileTooLargeException(string path, long length, long bound)
        : base("holds " + UserFiles.DescribeByteCount(length) + ", more than the " +
               UserFiles.DescribeByteCount(bound) + " it may hold")
    {
        this.path = path;
        this.length = length;
        this.bound = bound;
    }
}
