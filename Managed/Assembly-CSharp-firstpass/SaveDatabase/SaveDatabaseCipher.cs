using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using VeltoEngine;

// The cipher of saved values: AES-256 in CBC mode with PKCS#7 padding. Key and IV come from one key source, the IV
// being its first 16 bytes and the key its first 32, so the IV is the first half of the key. A value's stored form is
// the Base64 text of the cipher text of its UTF-16LE bytes; the same text always gives the same stored form.
public class SaveDatabaseCipher
{
    const int KeyBytes = 32;
    const int IvBytes = 16;
    const int MinimumKeyCharacters = 16;

    byte[] iv;
    byte[] key;

    // The first 16 characters of the text, as UTF-16LE without a byte-order mark, are the key source.
    public SaveDatabaseCipher(string keyText)
    {
        if (keyText == null || keyText.Length < MinimumKeyCharacters)
            throw new ArgumentException("The save key must have at least 16 characters.");
        SetKey(Encoding.Unicode.GetBytes(keyText));
    }

    public SaveDatabaseCipher(byte[] keyBytes)
    {
        if (keyBytes == null || keyBytes.Length < IvBytes)
            throw new ArgumentException("The save key must have at least 32 bytes.");
        if (keyBytes.Length < KeyBytes)
        {
            Debug.LogError("SaveDatabaseCipher: the key has " + keyBytes.Length + " bytes, 32 are needed");
            throw new ArgumentException("The save key must have at least 32 bytes.");
        }
        SetKey(keyBytes);
    }

    void SetKey(byte[] source)
    {
        key = new byte[KeyBytes];
        iv = new byte[IvBytes];
        Array.Copy(source, key, KeyBytes);
        Array.Copy(source, iv, IvBytes);
    }

    public byte[] Key
    {
        get { return key; }
    }

    public string EncryptString(string text)
    {
        if (string.IsNullOrEmpty(text))
            throw new ArgumentException("An enciphered value cannot be empty.");
        return EncryptToBase64(Encoding.Unicode.GetBytes(text));
    }

    public string EncryptToBase64(byte[] bytes)
    {
        return Convert.ToBase64String(Encrypt(bytes));
    }

    public byte[] Encrypt(byte[] bytes)
    {
        if (bytes == null)
            throw new ArgumentNullException("bytes");
        if (iv == null)
            throw new InvalidOperationException("The cipher has no IV.");
        var memory = new MemoryStream();
        using (var aes = NewAes())
        using (var encryptor = aes.CreateEncryptor(key, iv))
        {
            var crypto = new CryptoStream(memory, encryptor, CryptoStreamMode.Write);
            var writer = new BinaryWriter(crypto);
            writer.Write(bytes);
            writer.Close();
        }
        return memory.ToArray();
    }

    public string DecryptString(string base64)
    {
        if (string.IsNullOrEmpty(base64))
            throw new ArgumentException("An enciphered value cannot be empty.");
        return DecryptToString(Convert.FromBase64String(base64));
    }

    // Cipher text made under another key deciphers to noise, whose padding passes about once in 256 values. Only
    // whole UTF-16LE text is taken: an even count of bytes, none, and every surrogate in its pair; the rest is
    // refused as a value that does not decipher. Noise then passes about once in 65,536.
    public string DecryptToString(byte[] bytes)
    {
        byte[] plain = Decrypt(bytes);
        if (plain.Length == 0 || plain.Length % 2 != 0)
            throw new CryptographicException("The value deciphers to no text.");
        for (int at = 0; at < plain.Length; at += 2)
        {
            char unit = (char)(plain[at] | plain[at + 1] << 8);
            if (char.IsHighSurrogate(unit) && at + 3 < plain.Length &&
                char.IsLowSurrogate((char)(plain[at + 2] | plain[at + 3] << 8)))
                at += 2;
            else if (char.IsSurrogate(unit))
                throw new CryptographicException("The value deciphers to no text.");
        }
        return Encoding.Unicode.GetString(plain);
    }

    public byte[] Decrypt(byte[] bytes)
    {
        if (bytes == null)
            throw new ArgumentNullException("bytes");
        if (iv == null)
            throw new InvalidOperationException("The cipher has no IV.");
        using (var aes = NewAes())
        using (var decryptor = aes.CreateDecryptor(key, iv))
        using (var crypto = new CryptoStream(new MemoryStream(bytes), decryptor, CryptoStreamMode.Read))
        using (var reader = new BinaryReader(crypto))
            return reader.ReadBytes(bytes.Length);
    }

    static SymmetricAlgorithm NewAes()
    {
        var aes = new RijndaelManaged();
        aes.BlockSize = 128;
        aes.Mode = CipherMode.CBC;
        aes.Padding = PaddingMode.PKCS7;
        return aes;
    }
}
