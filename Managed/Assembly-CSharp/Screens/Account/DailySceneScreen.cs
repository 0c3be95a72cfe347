using VeltoEngine;

// The once-a-day screen: its continue button goes home, and with the toggle on it will not show again today.
public class DailySceneScreen : ScreenController
{
    public UIToggleControl skipTodayToggle;

    public void Continue()
    {
        if (skipTodayToggle != null && skipTodayToggle.currentState)
            SaveData.MarkDailySceneToday();
        Application.LoadLevel(ServerConfig.MainSceneName);
    }
}
