using VeltoEngine;

namespace Game.Benchmarks
{
// The scene of the widgets benchmark: a clipped scroll view of 1,000 sprite widgets of one atlas, which its scroller
// moves every frame, up and back down.
public static class ScrollingList
{
    public const int kItemCount = 1000;
    const float kItemStep = 12f;

    public static void Build()
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.transform.position = new Vector3(0f, 0f, -10f);
        eye.camera.orthographic = true;
        eye.camera.orthographicSize = 1f;

        var page = new Texture2D(2, 2);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                page.SetPixel(x, y, Color.white);
        }
        page.Apply();
        var material = new Material(Shader.Find("Widgets/Unlit Colored"));
        material.mainTexture = page;
        UIImageAtlas atlas = new GameObject("Atlas").AddComponent<UIImageAtlas>();
        atlas.material = material;
        var record = new UIAtlasSprite();
        record.name = "Solid";
        record.outer = new Rect(0f, 0f, 2f, 2f);
        record.inner = new Rect(0f, 0f, 2f, 2f);
        atlas.sprites.Add(record);

        var root = new GameObject("Interface");
        root.AddComponent<UIScreenRoot>().fixedHeight = 600;
        root.AddComponent<UIPanelClip>();
        var list = new GameObject("List");
        list.transform.parent = root.transform;
        list.transform.localPosition = Vector3.zero;
        list.transform.localScale = Vector3.one;
        UIPanelClip panel = list.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, 0f, 200f, 400f);
        UIMomentumScroller scroller = list.AddComponent<UIMomentumScroller>();
        scroller.dragScale = new Vector3(0f, 1f, 0f);
        for (int i = 0; i < kItemCount; ++i)
        {
            var item = new GameObject("Item");
            item.transform.parent = list.transform;
            item.transform.localPosition = new Vector3(0f, 190f - kItemStep * i, 0f);
            item.transform.localScale = new Vector3(180f, 10f, 1f);
            UISpriteWidget sprite = item.AddComponent<UISpriteWidget>();
            sprite.atlas = atlas;
            sprite.spriteName = "Solid";
            sprite.color = new Color(1f, 1f - i / (float)kItemCount, 0f, 1f);
            item.AddComponent<BoxCollider>();
            item.AddComponent<UIScrollRelay>();
        }
        list.AddComponent<ListScroller>();
    }
}

// Scrolls the list by a few units a frame, turning at either end of its contents.
public class ListScroller : MonoBehaviour
{
    const float kStep = 7f;
    const float kRange = 11000f;

    UIMomentumScroller scroller;
    float step = kStep;

    void Start()
    {
        scroller = GetComponent<UIMomentumScroller>();
    }

    void Update()
    {
        float y = transform.localPosition.y;
        if ((step > 0f && y + step > kRange) || (step < 0f && y + step < 0f))
            step = -step;
        scroller.MoveRelative(new Vector3(0f, step, 0f));
    }
}
}
