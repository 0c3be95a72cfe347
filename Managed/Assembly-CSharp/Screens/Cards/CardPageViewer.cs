using System.Collections;
using VeltoEngine;

// Turns the pages of a card effect: one picture a page with a decoration chosen per page (a card's rarity frame), the
// next control between pages and the closing controls after the last. The effect's own animation drives it through
// its events.
public class CardPageViewer : MonoBehaviour
{
    const string kLoggedClip = "CardRevealPage";

    public Renderer pictureRenderer;
    public Texture2D[] pictures;
    public Component[] pageMarks;
    public int[] pageMarkIndex;
    public GameObject[] endObjects;
    public GameObject[] nextObjects;
    public Animation[] replayAnimations;
    public AudioSource sound;
    public Animation[] seekAnimations;
    [System.NonSerialized] public new Animation animation;
    public bool autoAdvance;
    public float seekTime;
    public int seekTrigger;
    [System.NonSerialized] public int pageIndex = -1;

    int PictureCount
    {
        get { return pictures != null ? pictures.Length : 0; }
    }

    void Awake()
    {
        animation = GetComponent<Animation>();
    }

    void Start()
    {
        SetActive(endObjects, false);
        SetActive(nextObjects, !autoAdvance && PictureCount >= 2);
    }

    static void SetActive(GameObject[] objects, bool active)
    {
        if (objects == null)
            return;
        foreach (GameObject each in objects)
        {
            if (each != null)
                each.SetActive(active);
        }
    }

    public void NextPage()
    {
        ++pageIndex;
        ShowPicture(pageIndex);
        ShowMark(pageMarkIndex != null && pageIndex < pageMarkIndex.Length ? pageMarkIndex[pageIndex] : 0);
        SetActive(endObjects, false);
        SetActive(nextObjects, false);
    }

    public void OnPageShown()
    {
        if (autoAdvance)
        {
            ContinueOrFinish();
            return;
        }
        if (IsLastPage())
        {
            SetActive(endObjects, true);
            SetActive(nextObjects, false);
        }
        else
        {
            SetActive(nextObjects, true);
        }
    }

    public void ContinueOrFinish()
    {
        if (IsLastPage())
        {
            SetActive(endObjects, true);
            return;
        }
        if (replayAnimations == null)
            return;
        foreach (Animation each in replayAnimations)
        {
            if (each == null)
                continue;
            each.Rewind();
            each.Play();
        }
    }

    public void PlayClip(string clipName)
    {
        DebugLog.Log(clipName);
        if (animation != null)
            animation.Play(clipName);
    }

    public void RewindClip(string clipName)
    {
        if (animation != null)
            animation.Rewind(clipName);
    }

    public void RewindAnimation()
    {
        if (animation != null)
            animation.Rewind();
    }

    public void StopAnimation()
    {
        if (animation != null)
            animation.Stop();
    }

    public void PlaySound()
    {
        if (sound == null)
            return;
        sound.Stop();
        sound.Play();
    }

    public void LogClipTime()
    {
        AnimationState state = animation != null ? animation[kLoggedClip] : null;
        if (state != null)
            DebugLog.Log(kLoggedClip + " at " + state.time);
    }

    public void SeekOnTrigger(int value)
    {
        if (value == seekTrigger)
            StartCoroutine(Seek());
    }

    IEnumerator Seek()
    {
        if (seekAnimations == null)
            yield break;
        foreach (Animation each in seekAnimations)
        {
            AnimationState state = each != null && each.clip != null ? each[each.clip.name] : null;
            if (state != null)
                state.time = seekTime;
            yield return 0;
        }
    }

    public bool IsLastPage()
    {
        return pageIndex >= PictureCount - 1;
    }

    void ShowPicture(int index)
    {
        if (index < 0 || index >= PictureCount || pictures[index] == null || pictureRenderer == null)
            return;
        pictureRenderer.material.mainTexture = pictures[index];
    }

    void ShowMark(int n)
    {
        if (pageMarks == null || n < 0 || n >= pageMarks.Length)
            return;
        for (int i = 0; i < pageMarks.Length; ++i)
        {
            if (pageMarks[i] != null)
                pageMarks[i].gameObject.SetActive(i == n);
        }
    }
}
