using VeltoEngine;

namespace Glimmer
{
// Shows nodes stretched to reach a target: the named layer's nodes are scaled to the target's distance, and the
// effect turns to face it.
public class StretchToTargetDemo : MonoBehaviour
{
    public const string kStretchedLayer = "Beam";

    public EffectComponent effect;
    public Component target;

    void Update()
    {
        if (effect == null || target == null)
            return;
        Vector3 from = effect.transform.position;
        Vector3 to = target.transform.position;
        effect.SetNodeScaleOf(1f, Vector3.Distance(to, from), kStretchedLayer);
        effect.transform.rotation = Quaternion.LookRotation(to - from, new Vector3(0f, 1f, 0f));
    }

    void OnGUI()
    {
        GUI.Label(new Rect(150, 0, 350, 25), "The beam stretches to reach its target");
    }
}
}
