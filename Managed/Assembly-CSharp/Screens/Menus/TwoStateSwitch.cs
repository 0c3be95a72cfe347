using VeltoEngine;

// The enabled and disabled looks of a button: one of two objects is shown, a linked behaviour follows the state, and
// the button's press effects act on the look that is shown.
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
        UIPointerTint button = GetComponent<UIPointerTint>();
        if (button != null && onObject != null && offObject != null)
            button.tintTarget = on ? onObject.gameObject : offObject.gameObject;
    }
}
