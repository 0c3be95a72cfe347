using VeltoEngine;

namespace Glimmer
{
// Turns its object about x and (backwards) about y at a steady speed, keeping its angle about z.
public class DemoSpinner : MonoBehaviour
{
    public float angleX;
    public float angleY;
    public float speed = 20f;
    public bool spinX = true;
    public bool spinY;

    void Start()
    {
        Vector3 angles = transform.eulerAngles;
        angleX = angles.x;
        angleY = angles.y;
    }

    void Update()
    {
        float dt = Time.deltaTime;
        if (spinX)
            angleX += dt * speed;
        if (spinY)
            angleY -= dt * speed;
        transform.rotation = Quaternion.Euler(angleX, angleY, transform.eulerAngles.z);
    }
}
}
