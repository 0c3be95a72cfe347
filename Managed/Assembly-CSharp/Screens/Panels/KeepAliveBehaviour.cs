using VeltoEngine;

// Keeps one object across scene loads: a copy that wakes while another one exists destroys itself.
public class KeepAliveBehaviour : MonoBehaviour
{
    void Awake()
    {
        foreach (KeepAliveBehaviour other in FindObjectsOfType(typeof(KeepAliveBehaviour)))
        {
            if (other != this)
            {
                Destroy(gameObject);
                return;
            }
        }
        DontDestroyOnLoad(gameObject);
    }
}
