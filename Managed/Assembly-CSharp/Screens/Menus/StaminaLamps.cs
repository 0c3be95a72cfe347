using VeltoEngine;

// The player's stamina as lit lamps, and the time to the next point in a label.
public class StaminaLamps : IndicatorLampRow
{
    public UITextWidget remainingLabel;

    void Update()
    {
        StaminaInfo stamina = ServerTime.Instance.Stamina;
        if (stamina == null)
            return;
        if (remainingLabel != null)
            remainingLabel.text = stamina.GetRemainingText();
        int last = stamina.stamina - 1;
        if (level != last && last < (lamps != null ? lamps.Length : 0))
            SetLevel(last);
    }
}
