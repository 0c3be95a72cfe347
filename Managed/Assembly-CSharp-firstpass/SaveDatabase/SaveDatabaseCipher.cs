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

    public string DecryptToString(byte[] bytes)
    {
        return Encoding.Unicode.GetString(Decrypt(bytes));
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
