using VeltoEngine;

// The card reveal that the result screen shows over itself: one page per received card, framed by its rarity.
public class CardRevealEffect : MonoBehaviour
{
    public CardPageViewer viewer;
    public UIMessageTrigger closeButton;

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
}
