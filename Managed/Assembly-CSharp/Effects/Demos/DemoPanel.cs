using VeltoEngine;

namespace Glimmer
{
// The demo scene's control panel: a scroll view of toggles, which keep their effects, groups or objects running
// while they are on (an effect whose toggle is on starts again each time it finishes), and of buttons that start one
// effect or group once. Some buttons show a hint for five seconds; the collision demos switch the extra objects on,
// and the panel switches them off again once neither collision effect runs. Hits reported to the panel start a burst
// from the pool where they happened.
public partial class DemoPanel : MonoBehaviour
{
    public const int kToggleCount = 22;
    public const float kHintSeconds = 5f;
    public const string kBurstEffect = "Burst";

    public DemoPanelRow[] rows = new DemoPanelRow[DemoRowLayout.kCount];
    public EffectPool pool;
    public Component hint;
    public Transform collisionTarget;
    public Transform extraObjects;
    public bool[] toggles = new bool[kToggleCount];
    public Vector2 scroll = Vector2.zero;
    public float hintTimer;

    DemoPanelRow Row(int index)
    {
        return rows != null && index < rows.Length ? rows[index] : null;
    }

    void Update()
    {
        int toggle = 0;
        for (int i = 0; i < DemoRowLayout.kCount; ++i)
        {
            if (!DemoRowLayout.rows[i].isToggle)
                continue;
            bool on = toggles != null && toggle < toggles.Length && toggles[toggle];
            ++toggle;
            DemoPanelRow row = Row(i);
            if (row == null)
                continue;
            if (on)
                StartRow(row);
            else
                StopRow(row);
        }
    }

    static void StartRow(DemoPanelRow row)
    {
        if (row.effect != null)
            row.effect.Activate();
        else if (row.group != null)
            row.group.ActivateAll();
        else if (row.target != null)
            row.target.SetActive(true);
    }

    static void StopRow(DemoPanelRow row)
    {
        if (row.effect != null)
            row.effect.Deactivate();
        else if (row.group != null)
            row.group.DeactivateAll();
        else if (row.target != null)
            row.target.SetActive(false);
    }

    void LateUpdate()
    {
        if (!IsRunning(DemoRowLayout.kCollisionRow) && !IsRunning(DemoRowLayout.kCollisionTargetRow))
            SwitchExtras(false);
        hintTimer += Time.deltaTime;
        if (hintTimer > kHintSeconds && hint != null)
            hint.gameObject.SetActive(false);
    }

    bool IsRunning(int index)
    {
        DemoPanelRow row = Row(index);
        return row != null && row.effect != null && EffectComponent.IsObjectActive(row.effect.gameObject);
    }

    // The children first, then their parent.
    void SwitchExtras(bool on)
    {
        if (extraObjects == null)
            return;
        foreach (Transform child in extraObjects)
            child.gameObject.SetActive(on);
        extraObjects.gameObject.SetActive(on);
    }

    void ShowHint()
    {
        if (hint != null)
            hint.gameObject.SetActive(true);
        hintTimer = 0f;
    }

    void OnNodeCollision(CollisionHit hit)
    {
        SpawnBurst(hit);
    }

    void OnTargetCollision(CollisionHit hit)
    {
        SpawnBurst(hit);
    }

    void SpawnBurst(CollisionHit hit)
    {
        if (pool != null)
            pool.SpawnAt(kBurstEffect, hit.HitPoint);
    }
}
}
