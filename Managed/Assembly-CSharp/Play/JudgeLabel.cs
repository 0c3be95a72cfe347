using VeltoEngine;

// A judgement or combo text that pops up with two tweens. It goes back to the play controller's pool through the
// tweens' finish message of the scene data, not through this component. A label without its text or either tween
// removes this component at start.
public class JudgeLabel : MonoBehaviour
{
    public UITextWidget label;
    // The text's two tweens, played together; in the play scene A lifts the text into place and B fades it out, and
    // B's finish hands the label back to the pool.
    public UITweener tweenA;
    public UITweener tweenB;

    void Awake()
    {
        Collect();
    }

    void Start()
    {
        Collect();
        if (label == null || tweenA == null || tweenB == null)
            Destroy(this);
    }

    void Collect()
    {
        if (label == null)
            label = GetComponent<UITextWidget>();
        if (tweenA != null && tweenB != null)
            return;
        UITweener[] tweens = GetComponents<UITweener>();
        if (tweenA == null && tweens.Length > 0)
            tweenA = tweens[0];
        if (tweenB == null && tweens.Length > 1)
            tweenB = tweens[1];
    }

    public void SetText(string text)
    {
        Collect();
        if (label != null)
            label.text = text;
    }

    public void Play()
    {
        Collect();
        if (tweenA == null || tweenB == null)
            return;
        tweenA.Reset();
        tweenB.Reset();
        tweenA.Play(true);
        tweenB.Play(true);
    }
}
