using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// Animates the sprite widget beside it through the atlas's sprites whose names start with a prefix, in sorted name
// order, at a fixed frame rate, once or in a loop. Names compare in the invariant culture.
public class UISpriteFlipbook : MonoBehaviour
{
    [SerializeField] string flipbookPrefix = string.Empty;
    [SerializeField] UISpriteWidget flipbookTarget;
    [SerializeField] int flipbookFramesPerSecond = 30;
    [SerializeField] bool flipbookLoop = true;

    [System.NonSerialized] List<string> frameNames = new List<string>();
    [System.NonSerialized] float elapsed;
    [System.NonSerialized] int frameIndex;
    [System.NonSerialized] bool playing = true;

    public int frameCount
    {
        get { return frameNames.Count; }
    }

    public int framesPerSecond
    {
        get { return flipbookFramesPerSecond; }
        set { flipbookFramesPerSecond = value; }
    }

    public string namePrefix
    {
        get { return flipbookPrefix; }
        set
        {
            if (string.CompareOrdinal(flipbookPrefix, value) == 0)
                return;
            flipbookPrefix = value;
            RebuildFrameList();
        }
    }

    public bool loop
    {
        get { return flipbookLoop; }
        set { flipbookLoop = value; }
    }

    public bool isPlaying
    {
        get { return playing; }
    }

    // The frames' names in playing order.
    public List<string> frames
    {
        get { return frameNames; }
    }

    void Start()
    {
        RebuildFrameList();
    }

    void Update()
    {
        if (!playing || frameNames.Count < 2 || !Application.isPlaying || flipbookFramesPerSecond <= 0)
            return;
        elapsed += Time.deltaTime;
        float rate = 1f / flipbookFramesPerSecond;
        if (!(elapsed > rate))
            return;
        elapsed = rate > 0f ? elapsed - rate : 0f;
        ++frameIndex;
        if (frameIndex >= frameNames.Count)
        {
            frameIndex = 0;
            playing = flipbookLoop;
        }
        if (playing)
            Show(frameIndex);
    }

    void Show(int index)
    {
        flipbookTarget.spriteName = frameNames[index];
        flipbookTarget.SnapToPixels();
    }

    public void RebuildFrameList()
    {
        if (flipbookTarget == null)
            flipbookTarget = GetComponent<UISpriteWidget>();
        frameNames.Clear();
        if (flipbookTarget != null && flipbookTarget.atlas != null)
        {
            CompareInfo comparer = CultureInfo.InvariantCulture.CompareInfo;
            foreach (UIAtlasSprite record in flipbookTarget.atlas.sprites)
            {
                if (record == null || record.name == null)
                    continue;
                if (string.IsNullOrEmpty(flipbookPrefix) || comparer.IsPrefix(record.name, flipbookPrefix))
                    frameNames.Add(record.name);
            }
            frameNames.Sort((a, b) => string.Compare(a, b, System.StringComparison.InvariantCulture));
        }
    }

    public void Restart()
    {
        playing = true;
        frameIndex = 0;
        if (flipbookTarget != null && frameNames.Count > 0)
            Show(0);
    }
}
