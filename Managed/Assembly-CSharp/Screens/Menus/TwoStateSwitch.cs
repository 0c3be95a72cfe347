using VeltoEngine;

// The enabled and disabled looks of a button: one of two objects shows, and a linked behaviour (usually the
// button's own trigger) is on only while enabled. The pointer tint of the object then acts on the visible look.
public class TwoStateSwitch : MonoBehaviour
{
    public Component onObject;
    public Component offObject;
    public Behaviour linkedBehaviour;
    public bool initialState;

    void Start()
    {
        Set(initialState);
    }

    public void Set(bool on)
    {
        if (linkedBehaviour != null)
            linkedBehaviour.enabled = on;
        if (onObject != null)
            onObject.gameObject.SetActive(on);
        if (offObject != null)
            offObject.gameObject.SetActive(!on);
        var tint = GetComponent<UIPointerTint>();
        if (tint != null && onObject != null && offObject != null)
        {
            GameObject target = on ? onObject.gameObject : offObject.gameObject;
            // The tint rests on the colour of the face it now tints, not on the other face's.
            if (tint.tintTarget != target)
            {
                tint.tintTarget = target;
                tint.CaptureDefaultColor();
            }
        }
    }

    // Switches only when the state differs, so that an unchanged button keeps its look and tint untouched.
    public void SetIfChanged(bool on)
    {
        if (IsOn != on)
            Set(on);
    }

    public bool IsOn
    {
        get { return linkedBehaviour != null ? linkedBehaviour.enabled : onObject != null && onObject.gameObject.activeSelf; }
    }
}
