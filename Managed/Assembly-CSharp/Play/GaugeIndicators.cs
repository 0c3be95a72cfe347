using VeltoEngine;

// What the gauge indicators share: the play controller they read, found by its object's name.
public static class GaugeIndicators
{
    public static SimpleMainUpdate FindController()
    {
        GameObject found = GameObject.Find(SimpleMainUpdate.ObjectName);
        return found == null ? null : found.GetComponent<SimpleMainUpdate>();
    }
}
