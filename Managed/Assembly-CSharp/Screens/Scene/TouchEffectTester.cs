using System.Globalization;
using VeltoEngine;

// Tries out effect prefabs: while active, each new touch spawns the chosen effect where it lands and once more at a
// fixed place; its controls pick the prefab and show which one it is.
public class TouchEffectTester : MonoBehaviour
{
    const string NoPrefabsLine = "No effect prefabs to try";
    static readonly Vector3 FixedPlace = new Vector3(0.5f, 2f, 0f);

    public UITextWidget label;
    // Two further objects of the controls, shown and hidden with the label.
    public GameObject extraA;
    public GameObject extraB;
    public GameObject[] prefabs;
    public bool active;
    public int index;
    public int lastFingerId;

    void Start()
    {
        active = false;
        index = 0;
        lastFingerId = -1;
    }

    void Update()
    {
        if (!active)
            return;
        var touches = TouchInput.GetTouches();
        if (touches.Count == 0)
        {
            lastFingerId = -1;
            return;
        }
        TouchRecord first = touches[0];
        if (first.fingerId == lastFingerId)
            return;
        lastFingerId = first.fingerId;
        EffectSpawner spawner = EffectSpawner.Instance;
        spawner.SpawnAtScreenPoint(prefabs[index], first.position);
        spawner.Spawn(prefabs[index], FixedPlace, false, 1f);
    }

    public void Toggle()
    {
        if (prefabs == null || prefabs.Length == 0)
        {
            DebugLog.Log(NoPrefabsLine);
            return;
        }
        active = !active;
        UpdateLabel();
        SetShown(label != null ? label.gameObject : null);
        SetShown(extraA);
        SetShown(extraB);
    }

    void SetShown(GameObject shown)
    {
        if (shown != null)
            shown.SetActive(active);
    }

    public void Previous()
    {
        index = Mathf.Max(index - 1, 0);
        UpdateLabel();
    }

    public void Next()
    {
        int last = prefabs != null ? prefabs.Length - 1 : 0;
        index = Mathf.Min(index + 1, Mathf.Max(last, 0));
        UpdateLabel();
    }

    public void UpdateLabel()
    {
        if (label == null || prefabs == null || index >= prefabs.Length)
            return;
        label.text = prefabs[index].name + " " + (index + 1).ToString(CultureInfo.InvariantCulture) + "/" +
                     prefabs.Length.ToString(CultureInfo.InvariantCulture) + " ";
    }
}
