using System.Collections;
using VeltoEngine;

// On a text label that may be wider than its box: when its text changes to one wider than the box, it waits, slides
// out to the left, comes back in from the right to its rest place and stays there. One cycle per text; a text that
// fits stays put.
public class ScrollingLabel : MonoBehaviour
{
    const string kScrollOut = "ScrollOut";
    const string kScrollBack = "ScrollBack";
    const string kFinishedMessage = "OnTweenFinished";

    [System.NonSerialized] public UITextWidget label;
    [System.NonSerialized] public UIPositionTween positionTween;
    [System.NonSerialized] public string lastText = string.Empty;
    public float maxWidth = 456f;
    public float startDelay = 1.5f;
    public float scrollDuration = 10f;
    public float returnDuration = 3f;
    public bool adjustPivot;
    public float centredX;
    public float scrolledStartX = -140f;
    public float gap = 10f;
    [System.NonSerialized] public bool returning;
    [System.NonSerialized] public Vector3 restPosition;
    [System.NonSerialized] public float textWidth;

    void Awake()
    {
        restPosition = transform.localPosition;
        positionTween = GetComponent<UIPositionTween>();
        if (positionTween == null)
        {
            positionTween = gameObject.AddComponent<UIPositionTween>();
            positionTween.enabled = false;
            positionTween.finishTarget = gameObject;
            positionTween.finishMessage = kFinishedMessage;
        }
    }

    void Start()
    {
        positionTween = GetComponent<UIPositionTween>();
        label = GetComponent<UITextWidget>();
    }

    void Update()
    {
        if (label == null || label.text == lastText)
            return;
        ResetScroll();
        textWidth = label.unitSize.x * transform.localScale.x;
        DebugLog.Log(textWidth);
        if (textWidth > maxWidth)
        {
            if (adjustPivot)
            {
                label.pivot = UIWidget.PivotPoint.PinLeft;
                GameUtil.SetLocalX(transform, scrolledStartX);
            }
            StartCoroutine(kScrollOut);
        }
        else if (adjustPivot)
        {
            label.pivot = UIWidget.PivotPoint.PinCenter;
            GameUtil.SetLocalX(transform, centredX);
        }
        lastText = label.text;
    }

    public void ResetScroll()
    {
        StopCoroutine(kScrollOut);
        StopCoroutine(kScrollBack);
        if (positionTween != null)
            positionTween.enabled = false;
        transform.localPosition = restPosition;
        returning = false;
    }

    public void PlayTween(float duration, Vector3 from, Vector3 to)
    {
        positionTween.Reset();
        positionTween.durationSeconds = duration;
        transform.localPosition = from;
        positionTween.tweenFrom = from;
        positionTween.tweenTo = to;
        positionTween.enabled = true;
    }

    void OnTweenFinished()
    {
        if (returning)
            return;
        StartCoroutine(kScrollBack);
        returning = true;
    }

    IEnumerator ScrollOut()
    {
        yield return new WaitForSeconds(startDelay);
        PlayTween(scrollDuration, restPosition, restPosition + Vector3.left * (textWidth + gap));
    }

    IEnumerator ScrollBack()
    {
        PlayTween(returnDuration, restPosition + Vector3.right * (textWidth + gap), restPosition);
        yield return null;
    }
}
