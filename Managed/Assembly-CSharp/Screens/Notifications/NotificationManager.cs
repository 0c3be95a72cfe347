using VeltoEngine;

// Obtains the device's push-notification token and clears the application badge. One lives across scene loads; the
// token goes by message to `target` (the start-up screen), which saves it. A device without a push service reports
// the failed registration at once; otherwise a token that has not come after `timeoutSeconds` is reported failed,
// and the wait goes on.
public class NotificationManager : MonoBehaviour
{
    public const string ReceivedSelfMessage = "OnTokenReceived";
    public const string FailedSelfMessage = "OnTokenFailed";
    const string TimeoutLine = "No device token after the time limit";
    const string RegistrationFailedLine = "Push registration failed: ";

    public string tokenMessage = "OnDeviceToken";
    public string failedMessage = "OnDeviceTokenFailed";
    public GameObject target;
    [System.NonSerialized] public NotificationBackend backend;
    public float timeoutSeconds = 10f;
    [System.NonSerialized] public bool waiting;
    [System.NonSerialized] public float waitStart;
    [System.NonSerialized] public bool tokenReceived;

    static NotificationManager instance;

    public static NotificationManager Instance
    {
        get
        {
            if (instance == null)
                instance = (NotificationManager)FindObjectOfType(typeof(NotificationManager));
            return instance;
        }
    }

    void Awake()
    {
        if (FindObjectsOfType(typeof(NotificationManager)).Length >= 2)
        {
            Destroy(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        instance = this;
        backend = new IOSNotificationBackend();
    }

    public bool IsWaiting()
    {
        return waiting;
    }

    public bool HasToken()
    {
        return tokenReceived;
    }

    public void SetHasToken(bool received)
    {
        tokenReceived = received;
    }

    public void StartRegistration()
    {
        if (backend != null)
        {
            backend.Register(gameObject.name);
            waiting = backend.Supported;
        }
        waitStart = Time.time;
    }

    public void PollToken()
    {
        if (tokenReceived || !waiting)
            return;
        bool obtained = backend.TryGetToken();
        if (obtained)
        {
            gameObject.SendMessage(ReceivedSelfMessage, backend.Token, SendMessageOptions.DontRequireReceiver);
            waiting = false;
            return;
        }
        string error = backend.RegistrationError();
        if (error != null)
        {
            DebugLog.Log(RegistrationFailedLine + error);
            gameObject.SendMessage(FailedSelfMessage, error, SendMessageOptions.DontRequireReceiver);
            waiting = false;
            return;
        }
        if (Time.time - waitStart >= timeoutSeconds)
        {
            DebugLog.LogError(TimeoutLine);
            gameObject.SendMessage(FailedSelfMessage, string.Empty, SendMessageOptions.DontRequireReceiver);
            waitStart = Time.time;
        }
    }

    public void ClearNotifications()
    {
        if (backend != null)
            backend.Clear();
    }

    public void SetNotificationsEnabled(bool enabled)
    {
        if (!enabled)
            ClearNotifications();
    }

    public void OnTokenReceived(string token)
    {
        if (backend != null)
            backend.Token = token;
        tokenReceived = true;
        if (target != null)
            target.SendMessage(tokenMessage, token, SendMessageOptions.DontRequireReceiver);
    }

    public void OnTokenFailed(string value)
    {
        if (target != null)
            target.SendMessage(failedMessage, value, SendMessageOptions.DontRequireReceiver);
    }
}
