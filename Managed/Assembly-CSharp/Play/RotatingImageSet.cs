using System.Collections.Generic;
using VeltoEngine;

// The play screen's background: every `interval` seconds all targets move on together to the next images of one
// shuffled order. `ShowNow` makes the next frame change images.
public class RotatingImageSet : MonoBehaviour
{
    public const string NoImagesText = "The background was given no images";

    public UITextureWidget[] targets;
    public Texture[] images;
    [System.NonSerialized] public List<int> order = new List<int>();
    public float interval = 5.0f;
    [System.NonSerialized] public float timer;
    [System.NonSerialized] public int counter;

    public void SetImages(Texture[] newImages)
    {
        if (newImages == null || newImages.Length == 0)
        {
            DebugLog.LogError(NoImagesText);
            return;
        }
        images = newImages;
        order = ShuffledOrder(images.Length);
    }

    public void ShowNow()
    {
        timer = interval;
    }

    public void RefreshOrder()
    {
        order = ShuffledOrder(images == null ? 0 : images.Length);
    }

    // Every index once; past the middle the range is given reversed and still yields an index of the list.
    public static List<int> ShuffledOrder(int count)
    {
        var list = new List<int>(count);
        for (int i = 0; i < count; ++i)
            list.Add(i);
        for (int i = 0; i < count; ++i)
        {
            int j = Random.Range(i, count - i);
            int swap = list[i];
            list[i] = list[j];
            list[j] = swap;
        }
        return list;
    }

    void Start()
    {
        if (images != null && images.Length > 0 && order.Count != images.Length)
            order = ShuffledOrder(images.Length);
    }

    void Update()
    {
        if (timer >= interval)
        {
            if (images != null && order.Count > 0)
                ShowNext();
            timer = 0f;
        }
        timer += Time.deltaTime;
    }

    void ShowNext()
    {
        for (int i = 0; i < targets.Length; ++i)
        {
            int index = order[counter % order.Count];
            if (index < images.Length && targets[i] != null)
                targets[i].texture = images[index];
            counter = counter + 1;
        }
    }
}
