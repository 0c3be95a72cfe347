// What the notification manager asks of the device. This default one stands for a device with no push service:
// it never has a token, and a registration neither succeeds nor fails.
public class NotificationBackend
{
    string token;
    protected bool isSupported;

    public string Token
    {
        get { return token; }
        set { token = value; }
    }

    public bool Supported
    {
        get { return isSupported; }
    }

    public virtual void Clear()
    {
    }

    public virtual bool TryGetToken()
    {
        return true;
    }

    public virtual void Register(string receiverName)
    {
    }

    // Why the registration failed, when the device has said so; null otherwise.
    public virtual string RegistrationError()
    {
        return null;
    }
}
