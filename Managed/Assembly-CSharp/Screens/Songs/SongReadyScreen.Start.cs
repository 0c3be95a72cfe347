using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The start of play: the song's backgrounds, its sound, the chart of the chosen difficulty and its jacket, one after
// another; then at least the minimum loading time; then the play carrier and the play scene. A download that brings
// nothing shows the download error and stops the sequence there.
public partial class SongReadyScreen
{
    const string kTableLoadedMessage = "OnTextTableLoaded";
    const string kPaletteLogText = "The chart brings its own colours";
    const string kChartAgainLogText = "The cached chart does not read ({0}): it is downloaded again";
    const string kSavedOffsetLogText = "Saved timing offset found";

    [System.NonSerialized] public Texture[] songTextures;
    [System.NonSerialized] public Texture jacketTexture;
    [System.NonSerialized] public AudioClip songClip;
    [System.NonSerialized] public TextAsset chart;
    // The cached chart was dropped and asked for again in this start.
    bool chartFetchedAgain;
    [System.NonSerialized] public ColorPalette colorPalette;
    [System.NonSerialized] public float loadStartTime;
    [System.NonSerialized] public bool downloading;

    public void BeginDownload()
    {
        if (downloading)
            return;
        downloading = true;
        loadStartTime = Time.time;
        BusyOverlay.ShowText(loadingTips == null ? string.Empty : loadingTips.RandomText(), true);
        TextTableLoader tables = TextTableLoader.Instance;
        if (tables.IsLoaded)
            LoadSongBundle();
        else
            tables.LoadAndNotify(gameObject, kTableLoadedMessage);
    }

    void OnTextTableLoaded()
    {
        if (downloading)
            LoadSongBundle();
    }

    void Fail(GameAssetBundleLoader.Result result)
    {
        downloading = false;
        BusyOverlay.Hide(true);
        GameFlowManager.ShowDownloadError(result);
    }

    void LoadSongBundle()
    {
        AssetDownloader.Instance.LoadSecondKindBackground(OnSongBundle, songId, song.bundleVersion, gameObject);
    }

    void OnSongBundle(GameAssetBundleLoader.Result result)
    {
        var pictures = new List<Texture>();
        if (result.allAssets != null)
        {
            foreach (Object asset in result.allAssets)
            {
                var picture = asset as Texture;
                if (picture != null)
                    pictures.Add(picture);
            }
        }
        if (pictures.Count == 0)
        {
            Fail(result);
            return;
        }
        songTextures = pictures.ToArray();
        AssetDownloader.Instance.LoadItemBundleCached(songId, song.soundVersion, OnSound);
    }

    void OnSound(GameAssetBundleLoader.Result result)
    {
        var clip = result.asset as AudioClip;
        if (clip == null)
        {
            Fail(result);
            return;
        }
        songClip = clip;
        AssetDownloader.Instance.LoadPairBundle(OnChart, songId, difficulty, song.chartVersion);
    }

    void OnChart(GameAssetBundleLoader.Result result)
    {
        var text = result.asset as TextAsset;
        if (text == null)
        {
            Fail(result);
            return;
        }
        // A cached chart whose text does not read (damaged on disk, its checksum matching) is dropped and downloaded
        // again, once; a downloaded one that does not read either is played as far as it reads.
        string chartError = SimpleMainUpdate.FindChartError(text.text);
        if (chartError != null && !chartFetchedAgain)
        {
            chartFetchedAgain = true;
            StartCoroutine(FetchChartAgain(chartError));
            return;
        }
        string paletteName = songId.ToString(CultureInfo.InvariantCulture) + SongTexts.PaletteSuffix;
        if (result.allAssets != null)
        {
            foreach (Object asset in result.allAssets)
            {
                var palette = asset as TextAsset;
                if (palette != null && palette.name == paletteName && !string.IsNullOrEmpty(palette.text))
                    colorPalette = ColorPalette.ParseJson<ColorPalette>(palette.text);
            }
        }
        chart = text;
        AssetDownloader.Instance.LoadWithDefaultsB(OnJacket, songId, song.jacketVersion, gameObject);
    }

    // Once the loader has let go of the bundle it answered with (in the frame after), its cache entry can go.
    IEnumerator FetchChartAgain(string chartError)
    {
        yield return null;
        if (AssetDownloader.Instance.ForgetPairBundle(songId, difficulty, song.chartVersion))
            DebugLog.LogError(string.Format(kChartAgainLogText, chartError));
        AssetDownloader.Instance.LoadPairBundle(OnChart, songId, difficulty, song.chartVersion);
    }

    void OnJacket(GameAssetBundleLoader.Result result)
    {
        var picture = result.asset as Texture;
        if (picture == null)
        {
            Fail(result);
            return;
        }
        jacketTexture = picture;
        StartCoroutine(WaitForMinimumTime());
    }

    IEnumerator WaitForMinimumTime()
    {
        float elapsed = Time.time - loadStartTime;
        if (elapsed < ServerConfig.WaitTimeLimit)
            yield return new WaitForSeconds(ServerConfig.WaitTimeLimit - elapsed);
        StartPlay();
    }

    public void StartPlay()
    {
        PlaySettings settings = PlayLauncher.MakeCarrier();
        settings.songId = songNameLabel != null ? songNameLabel.text : string.Empty;
        settings.difficulty = difficulty;
        settings.speed = speed;
        settings.useItemB = item3Toggle != null && item3Toggle.isOn;
        settings.useItemA = item2Toggle != null && item2Toggle.isOn;
        settings.backgroundImages = songTextures;
        settings.jacketTexture = jacketTexture;
        settings.musicClipOverride = songClip;
        settings.chartOverride = chart;
        if (colorPalette != null)
        {
            DebugLog.Log(kPaletteLogText);
            settings.palette = colorPalette;
        }
        DebugLog.Log(speed);
        if (PlayerPrefs.HasKey(PlaySettings.OffsetKey))
        {
            settings.timingOffset = PlayerPrefs.GetFloat(PlaySettings.OffsetKey);
            DebugLog.Log(kSavedOffsetLogText + " " + settings.timingOffset.ToString(CultureInfo.InvariantCulture));
        }
        else
        {
            settings.timingOffset = PlaySettings.DefaultOffset;
        }
        PlayLauncher.FillPrefabs(settings);
        BusyOverlay.Hide(true);
        Application.LoadLevel(SongTexts.PlaySceneName);
    }
}
