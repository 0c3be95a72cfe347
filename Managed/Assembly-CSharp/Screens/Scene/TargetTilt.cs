using VeltoEngine;

// Pitches its object toward a target, keeping its heading.
public class TargetTilt : MonoBehaviour
{
    public Component target;

    void Update()
    {
        if (target == null)
            return;
        Vector3 d = target.transform.position - transform.position;
        d.y = 0f;
        d.z = 0f;
        Quaternion old = transform.rotation;
        transform.LookAt(target.transform.position - d, Vector3.up);
        float heading = old.eulerAngles.y;
        if (heading >= 0f && heading <= 179f)
        {
            Vector3 angles = transform.rotation.eulerAngles;
            transform.rotation = Quaternion.Euler(-angles.x, 0f, angles.z);
        }
    }
}
