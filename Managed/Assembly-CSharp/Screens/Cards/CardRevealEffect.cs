using VeltoEngine;

// The card reveal that a screen shows over itself: one page per received card, framed by its rarity.
public class CardRevealEffect : MonoBehaviour
{
    public CardPageViewer viewer;
    public UIMessageTrigger closeButton;
    // The reveal's motion; the popup that holds it may close once it has stopped.
    [System.NonSerialized] public Animation motion;

    public void Setup(GameObject target, Texture2D[] pictures, int[] rarityIndexes)
    {
        if (closeButton != null)
            closeButton.messageTarget = target;
        if (viewer == null)
            return;
        viewer.pictures = pictures;
        viewer.pageMarkIndex = rarityIndexes;
    }

    public void Show()
    {
        gameObject.SetActive(true);
    }

    // One card revealed in `popup`, which destroys the reveal when it closes; its close button sends OnRevealClosed
    // to `target`. Answers the reveal, or null, with nothing made, when the prefab holds none.
    public static CardRevealEffect Open(GameObject prefab, PopupPanel popup, GameObject target, Texture2D picture,
                                        int[] rarityIndexes)
    {
        GameObject effect = prefab == null ? null : Instantiate(prefab) as GameObject;
        CardRevealEffect presenter = effect == null ? null : effect.GetComponent<CardRevealEffect>();
        if (presenter == null)
        {
            DebugLog.LogError("The screen has no card reveal.");
            if (effect != null)
                Destroy(effect);
            return null;
        }
        presenter.Setup(target, new[] { picture }, rarityIndexes);
        Animation[] animations = effect.GetComponentsInChildren<Animation>(true);
        presenter.motion = animations.Length > 0 ? animations[0] : null;
        if (popup != null)
        {
            effect.transform.parent = popup.transform;
            effect.transform.localPosition = Vector3.zero;
            effect.transform.localScale = Vector3.one;
            popup.destroyOnClose = effect;
            popup.Open(presenter.motion == null);
        }
        presenter.Show();
        return presenter;
    }
}
