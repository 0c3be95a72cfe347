using VeltoEngine;

// Keeps a number on an object: the card id of an album icon.
public class ValueHolder : MonoBehaviour
{
    public int value;

    public int Value
    {
        get { return value; }
        set { this.value = value; }
    }

    public void SetValue(int newValue)
    {
        value = newValue;
    }
}
