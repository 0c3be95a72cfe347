using VeltoEngine;

namespace Glimmer
{
// Flies its effect backwards along its forward axis, faster and faster, and ends it after an interval, asking the
// pool for the named effect where it ended. The effect sits on the launcher's own object, so ending it stops the
// launcher too, until the panel activates the effect again and resets the launch.
public class DemoLauncher : MonoBehaviour
{
    public string eventName = "";
    public EffectPool pool;
    public EffectComponent effect;
    public float interval = 3f;
    public float startSpeed = 50f;
    public float acceleration = 10f;
    public float timer;
    public float speed;

    void Start()
    {
        effect = GetComponent<EffectComponent>();
        ResetLaunch();
    }

    public void ResetLaunch()
    {
        speed = startSpeed;
        timer = 0f;
    }

    void Update()
    {
        float dt = Time.deltaTime;
        timer += dt;
        if (timer > interval)
        {
            timer = 0f;
            if (effect != null)
                effect.Deactivate();
            if (eventName != "" && pool != null)
                pool.SpawnAt(eventName, transform.position);
        }
        speed += acceleration * dt;
        transform.position = transform.position - transform.forward * speed * dt;
    }
}
}
