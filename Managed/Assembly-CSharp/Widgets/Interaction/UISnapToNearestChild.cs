using System;
using VeltoEngine;

// Sits on the object whose children are a scroll view's items; when enabled and whenever a drag has settled (or a
// scroll bar's handle was let go) it springs the panel so that the child nearest to the view's centre, led by the
// glide's momentum, lands in the centre.
public class UISnapToNearestChild : MonoBehaviour
{
    const float kMomentumLead = 0.1f;

    [NonSerialized] public UIPanelScrollSpringFinished snapFinished;
    public UIMomentumScroller scroller;
    public float springStrength = 8f;

    GameObject centeredChild;

    public GameObject centeredObject
    {
        get { return centeredChild; }
    }

    protected virtual void OnEnable()
    {
        Recenter();
    }

    public void OnDragSettled()
    {
        if (enabled)
            Recenter();
    }

    public void Recenter()
    {
        if (scroller == null)
        {
            scroller = UIKitTools.FindInParents<UIMomentumScroller>(gameObject);
            if (scroller == null)
            {
                DebugLog.LogWarningWithObject(GetType().Name + UIKitLiterals.kSnapNeedsScrollerWarning +
                                                  typeof(UIMomentumScroller).Name +
                                                  UIKitLiterals.kSnapNeedsScrollerWarningEnd,
                                              this);
                enabled = false;
                return;
            }
        }
        scroller.dragFinished = OnDragSettled;
        if (scroller.horizontalBar != null)
            scroller.horizontalBar.releaseCallback = OnDragSettled;
        if (scroller.verticalBar != null)
            scroller.verticalBar.releaseCallback = OnDragSettled;
        UIPanelClip panel = scroller.panel;
        if (panel == null)
            return;

        Vector4 clip = panel.clipRect;
        Transform panelTransform = panel.cachedTransform;
        Vector3 local = panelTransform.localPosition + new Vector3(clip.x, clip.y, 0f);
        // A panel at the root has no parent: its local space is the world's.
        Vector3 centre = panelTransform.parent != null ? panelTransform.parent.TransformPoint(local) : local;
        Vector3 aim = centre - scroller.currentMomentum * (scroller.momentumAmount * kMomentumLead);
        scroller.currentMomentum = Vector3.zero;

        float nearest = float.MaxValue;
        Transform chosen = null;
        Transform own = transform;
        for (int i = 0; i < own.childCount; ++i)
        {
            Transform child = own.GetChild(i);
            float distance = Vector3.SqrMagnitude(child.position - aim);
            if (distance < nearest)
            {
                nearest = distance;
                chosen = child;
            }
        }
        if (chosen == null)
        {
            centeredChild = null;
            return;
        }
        centeredChild = chosen.gameObject;
        Vector3 offset = panelTransform.InverseTransformPoint(chosen.position) -
                         panelTransform.InverseTransformPoint(centre);
        Vector3 scale = scroller.dragScale;
        if (scale.x == 0f)
            offset.x = 0f;
        if (scale.y == 0f)
            offset.y = 0f;
        if (scale.z == 0f)
            offset.z = 0f;
        UIPanelScrollSpring spring =
            UIPanelScrollSpring.Begin(scroller.gameObject, panelTransform.localPosition - offset, springStrength);
        spring.finishedHandler = snapFinished;
    }
}
