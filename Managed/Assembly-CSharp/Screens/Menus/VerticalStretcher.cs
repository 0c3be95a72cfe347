using VeltoEngine;

// Lets an area grow downwards by a fixed height while its top edge stays put (a tall layout), and shrink back to the
// scale and place it woke with. A companion object moves down with the area's centre.
public class VerticalStretcher : MonoBehaviour
{
    public Component companion;
    public Vector3 extra;
    [System.NonSerialized] public Vector3 baseScale;
    [System.NonSerialized] public Vector3 basePosition;

    void Awake()
    {
        baseScale = transform.localScale;
        basePosition = transform.localPosition;
    }

    public void Apply(bool on)
    {
        float target = extra.y + baseScale.y;
        float shift = -extra.y / 2f;
        if (on)
        {
            if (transform.localScale.y == target)
                return;
            GameUtil.SetScaleY(transform, target);
            GameUtil.AddLocalY(transform, shift);
            if (companion != null)
                GameUtil.AddLocalY(companion.transform, shift);
        }
        else
        {
            if (transform.localScale.y == baseScale.y)
                return;
            transform.localPosition = basePosition;
            transform.localScale = baseScale;
            if (companion != null)
                GameUtil.AddLocalY(companion.transform, -shift);
        }
    }
}
