using VeltoEngine;

// The player's stamina as lit lamps, and the time to the next point in a label.
// While the screen does not know its player (its load failed, or the player went to another device) no lamp is lit.
public class StaminaLamps : IndicatorLampRow
{
    public UITextWidget remainingLabel;
    [System.NonSerialized] public bool playerKnown = true;

    void Update()
    {
        if (!playerKnown)
        {
            if (level != -1)
                AllOff();
            if (remainingLabel != null)
                remainingLabel.text = GameUtil.UnknownValue;
            return;
        }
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
