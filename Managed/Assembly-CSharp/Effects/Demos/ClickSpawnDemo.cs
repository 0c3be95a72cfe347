using VeltoEngine;

namespace Glimmer
{
// Shows effects spawned by clicks: each press of the left mouse button starts a new copy of the template at the
// origin. The copies are kept.
public class ClickSpawnDemo : MonoBehaviour
{
    public const int kLeftButton = 0;

    public EffectComponent effectTemplate;

    void Update()
    {
        if (effectTemplate == null || !Input.GetMouseButtonDown(kLeftButton))
            return;
        GameObject copy = Instantiate(effectTemplate.gameObject, Vector3.zero, Quaternion.identity) as GameObject;
        if (copy == null)
            return;
        EffectComponent effect = copy.GetComponent<EffectComponent>();
        if (effect != null)
            effect.Activate();
    }

    void OnGUI()
    {
        GUI.Label(new Rect(150, 0, 350, 25), "Click to start an effect");
    }
}
}
