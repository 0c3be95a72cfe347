using VeltoEngine;

// Keeps the player's stamina record for the whole run: when the next recovery time has passed it adds a point
// locally and then asks the server for the confirmed value, spacing the confirmations by a back-off timer. After a
// failed confirmation the next goes out on the doubling schedule (2 s, 4 s, ... at most 300 s of frame time).
public class ServerTime : MonoBehaviour
{
    public const string ObjectName = "ServerTime";

    public class BackoffTimer
    {
        public const float FirstInterval = 2.0f;
        public const float LongestInterval = 300.0f;

        public float interval = FirstInterval;
        public float elapsed;
        public bool waiting;

        public void Reset()
        {
            elapsed = 0.0f;
            interval = FirstInterval;
            waiting = false;
        }

        public void Backoff()
        {
            elapsed = 0.0f;
            if (waiting)
                interval = Mathf.Min(interval * 2.0f, LongestInterval);
            waiting = true;
        }

        public bool Tick()
        {
            elapsed += Time.deltaTime;
            return elapsed >= interval;
        }
    }

    static ServerTime instance;

    readonly BackoffTimer timer = new BackoffTimer();
    StaminaInfo stamina;
    bool busy;

    public static ServerTime Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (ServerTime)FindObjectOfType(typeof(ServerTime));
            if (instance == null)
                instance = new GameObject(ObjectName).AddComponent<ServerTime>();
            return instance;
        }
    }

    public StaminaInfo Stamina
    {
        get { return stamina; }
        set { stamina = value; }
    }

    // The plays the player has left: the live stamina record, or the profile's value before the first record came.
    // The most plays a player holds: the server's figure once a stamina reply has brought it, the full count before.
    public static int MostPlays()
    {
        StaminaInfo stamina = Instance.Stamina;
        return stamina != null && stamina.staminaMax > 0 ? stamina.staminaMax : StaminaInfo.Full;
    }

    public static int PlaysLeft(UserInfo profile)
    {
        StaminaInfo stamina = Instance.Stamina;
        if (stamina != null)
            return stamina.stamina;
        return profile != null ? profile.stamina : 0;
    }

    public BackoffTimer Timer
    {
        get { return timer; }
    }

    public bool Busy
    {
        get { return busy; }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Update()
    {
        if (stamina == null)
            return;
        bool due = stamina.GetRemaining() == System.TimeSpan.Zero;
        if (!stamina.Local && (stamina.IsFull() || !due))
            return;
        if (busy)
            return;
        stamina.RecoverOne();
        // A failed confirmation is retried on the doubling schedule: the timer then counts the longer interval.
        if (!timer.Tick())
            return;
        busy = true;
        APIClient.Instance.Request08(0, OnStaminaReply, false);
    }

    public void OnStaminaReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            DebugLog.Log("the stamina confirmation failed: " + reply.ErrorCode);
            timer.Backoff();
        }
        else
            timer.Reset();
        busy = false;
    }
}
