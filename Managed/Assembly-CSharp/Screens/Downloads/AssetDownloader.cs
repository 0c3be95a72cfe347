using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using VeltoEngine;

// The game's bundle downloader: the asset server's addresses, one request operation per kind of content, and the
// payload decoder, whose key and IV are the deployment's data from the player's table bundle (TextTableLoader).
public class AssetDownloader : GameAssetBundleLoader
{
    public const string ObjectName = "AssetDownloader";
    const string AddressPattern = "{0}bundles/{1}/{2}?{3}";
    const int Platform = 2;
    const int DecodeChunk = 1024;

    public const string ItemPath = "items";
    public const string SoundPath = "music";
    public const string PairPath = "charts";
    public const string KindPath = "cards";
    public const string SecondKindPath = "songs";
    public const string ThirdKindPath = "shop";
    public const string FixedPath = "title";
    public const string PlayerPath = "player";
    const string ItemQuery = "player={0}&id={1}&platform={2}";
    const string PairQuery = "player={0}&id={1}&difficulty={2}&platform={3}";
    const string KindQuery = "player={0}&id={1}&platform={2}&kind={3}";
    const string FixedQuery = "platform={0}";
    const string PlayerQuery = "player={0}&platform={1}";
    public const string PlayerAssetName = "table";
    const string PairAssetPattern = "chart_{0}_{1}";
    static readonly string[] KindTexts = { "picture", "icon", "frame", "badge" };
    static readonly string[] SecondKindTexts = { "preview", "jacket", "background" };
    static readonly string[] ThirdKindTexts = { "picture", "banner" };

    static AssetDownloader instance;

    public static AssetDownloader Instance
    {
        get
        {
            if (instance == null)
                instance = new GameObject(ObjectName).AddComponent<AssetDownloader>();
            return instance;
        }
    }

    protected override void Awake()
    {
        base.Awake();
        if (instance == null)
            instance = this;
    }

    protected override void StopAll()
    {
        base.StopAll();
        if (instance == this)
            instance = null;
    }

    protected override float TimeoutSeconds
    {
        get { return ServerConfig.ReplyTimeLimit; }
    }

    public override byte[] DecodeBundleBytes(byte[] bytes)
    {
        if (bytes == null || bytes.Length == 0)
        {
            DebugLog.LogError("There is no payload to decipher.");
            return null;
        }
        TextTableLoader table = TextTableLoader.Instance;
        using (var aes = new RijndaelManaged { BlockSize = 128, Mode = CipherMode.CBC, Padding = PaddingMode.PKCS7 })
        using (ICryptoTransform decryptor = aes.CreateDecryptor(table.SecondBytes.ToArray(), table.FirstBytes.ToArray()))
        using (var crypto = new CryptoStream(new MemoryStream(bytes), decryptor, CryptoStreamMode.Read))
        {
            var output = new MemoryStream();
            var chunk = new byte[DecodeChunk];
            int read;
            while ((read = crypto.Read(chunk, 0, chunk.Length)) != 0)
                output.Write(chunk, 0, read);
            return output.ToArray();
        }
    }

    public static string BuildUrl(string path, string name, string query)
    {
        return string.Format(CultureInfo.InvariantCulture, AddressPattern, ServerConfig.AssetBaseUrl, path,
                             WWW.EscapeURL(name), query);
    }

    static string Pid()
    {
        return WWW.EscapeURL(SaveData.PlayerId);
    }

    static string Query(string pattern, params object[] values)
    {
        return string.Format(CultureInfo.InvariantCulture, pattern, values);
    }

    void Load(ResultCallback callback, string path, string query, int version, bool useCache, bool packed,
              object owner, string assetName)
    {
        string name = HashedBundleName(path, query);
        LoadBundleWithDefaults(callback, BuildUrl(path, name, query), version, useCache, name, assetName, owner,
                               packed);
    }

    static string ItemQueryFor(int itemId)
    {
        return Query(ItemQuery, Pid(), itemId, Platform);
    }

    public void LoadItemBundle(int itemId, int version, ResultCallback callback)
    {
        Load(callback, ItemPath, ItemQueryFor(itemId), version, false, false, null, string.Empty);
    }

    public void LoadItemBundleCached(int itemId, int version, ResultCallback callback)
    {
        Load(callback, SoundPath, ItemQueryFor(itemId), version, true, true, null, string.Empty);
    }

    public string GetItemBundleUrl(int itemId)
    {
        string query = ItemQueryFor(itemId);
        return BuildUrl(SoundPath, HashedBundleName(SoundPath, query), query);
    }

    public bool IsItemBundleCached(int itemId, int version)
    {
        return Caching.IsVersionCached(GetItemBundleUrl(itemId), version);
    }

    // The chart of a song at a difficulty.
    public void LoadPairBundle(ResultCallback callback, int songId, int difficulty, int version)
    {
        Load(callback, PairPath, Query(PairQuery, Pid(), songId, difficulty, Platform), version, true, false, null,
             string.Format(CultureInfo.InvariantCulture, PairAssetPattern, songId, difficulty));
    }

    // Drops the cached chart, whose text the play's reader rejected, so that the next load downloads it again. False
    // when it was not cached.
    public bool ForgetPairBundle(int songId, int difficulty, int version)
    {
        string query = Query(PairQuery, Pid(), songId, difficulty, Platform);
        return Caching.DeleteCachedVersion(BuildUrl(PairPath, HashedBundleName(PairPath, query), query), version);
    }

    // One member of a picture family: the family's path, with the member's kind text in the query.
    void LoadFamilyMember(ResultCallback callback, string path, string kindText, int id, int version, object owner)
    {
        Load(callback, path, Query(KindQuery, Pid(), id, Platform, kindText), version, true, false, owner,
             string.Empty);
    }

    // Card pictures.
    public void LoadWithDefaultsA(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, KindPath, KindTexts[0], id, version, owner);
    }

    public void LoadKindIcon(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, KindPath, KindTexts[1], id, version, owner);
    }

    public void LoadKindFrame(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, KindPath, KindTexts[2], id, version, owner);
    }

    public void LoadKindBadge(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, KindPath, KindTexts[3], id, version, owner);
    }

    public void LoadSecondKindPreview(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, SecondKindPath, SecondKindTexts[0], id, version, owner);
    }

    // Song jackets.
    public void LoadWithDefaultsB(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, SecondKindPath, SecondKindTexts[1], id, version, owner);
    }

    public void LoadSecondKindBackground(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, SecondKindPath, SecondKindTexts[2], id, version, owner);
    }

    public void LoadThirdKindPicture(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, ThirdKindPath, ThirdKindTexts[0], id, version, owner);
    }

    public void LoadThirdKindBanner(ResultCallback callback, int id, int version, object owner)
    {
        LoadFamilyMember(callback, ThirdKindPath, ThirdKindTexts[1], id, version, owner);
    }

    public void LoadFixedBundle(ResultCallback callback, int version, object owner)
    {
        Load(callback, FixedPath, Query(FixedQuery, Platform), version, true, false, owner, string.Empty);
    }

    public void LoadPlayerBundle(ResultCallback callback)
    {
        Load(callback, PlayerPath, Query(PlayerQuery, Pid(), Platform), 1, false, false, null, PlayerAssetName);
    }
}
