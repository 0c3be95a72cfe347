using VeltoEngine;

// Pictures through the asset downloader, kept in a texture cache so that a picture asked for again comes at once.
public class ImageDownloadQueue : MonoBehaviour
{
    public const string FirstKindPrefix = "card_";
    public const string SecondKindPrefix = "jacket_";

    TextureCache cache;
    AssetDownloader downloader;

    void Awake()
    {
        cache = GetComponent<TextureCache>() ?? gameObject.AddComponent<TextureCache>();
        downloader = GetComponent<AssetDownloader>() ?? gameObject.AddComponent<AssetDownloader>();
    }

    public void LoadFirstKind(GameAssetBundleLoader.ResultCallback callback, int id, int version, GameObject owner)
    {
        Load(FirstKindPrefix + id, callback, owner, delivered => downloader.LoadWithDefaultsA(delivered, id, version, owner));
    }

    public void LoadSecondKind(GameAssetBundleLoader.ResultCallback callback, int id, int version, GameObject owner)
    {
        Load(SecondKindPrefix + id, callback, owner, delivered => downloader.LoadWithDefaultsB(delivered, id, version, owner));
    }

    public void Clear()
    {
        downloader.AbortAll();
    }

    void Load(string key, GameAssetBundleLoader.ResultCallback callback, GameObject owner,
              System.Action<GameAssetBundleLoader.ResultCallback> download)
    {
        Texture cached = cache.Get(key);
        if (cached != null)
        {
            callback(new GameAssetBundleLoader.Result { asset = cached, allAssets = new Object[] { cached },
                                                        owner = owner, message = string.Empty });
            return;
        }
        download(result => {
            cache.Add(key, result.asset as Texture);
            callback(result);
        });
    }
}
