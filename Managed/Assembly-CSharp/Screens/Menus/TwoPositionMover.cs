using VeltoEngine;

// Moves its object between the place it started at and one other place.
public class TwoPositionMover : MonoBehaviour
{
    public Vector3 targetPosition;
    [System.NonSerialized] public Vector3 savedPosition;

    void Start()
    {
        savedPosition = transform.localPosition;
    }

    public void MoveToTarget()
    {
        transform.localPosition = targetPosition;
    }

    public void Restore()
    {
        transform.localPosition = savedPosition;
    }
}
