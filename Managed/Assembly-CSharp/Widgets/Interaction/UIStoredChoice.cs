using System;
using VeltoEngine;

// Keeps a choice in the preferences from one run to the next: the text of the choice menu on its object, the state of
// its toggle, or else the name of the toggle that is on among those below it. Restores on enable; stores each change
// of a menu or toggle, and a toggle group's choice on disable.
public class UIStoredChoice : MonoBehaviour
{
    public string prefsKey = "";

    UIChoiceMenu menu;
    UIToggleControl toggle;

    public string storageKey
    {
        get { return string.IsNullOrEmpty(prefsKey) ? UIKitLiterals.kStoredChoicePrefix + gameObject.name : prefsKey; }
    }

    protected virtual void Awake()
    {
        menu = GetComponent<UIChoiceMenu>();
        toggle = GetComponent<UIToggleControl>();
        if (menu != null)
            menu.onChoiceChanged += StoreText;
        if (toggle != null)
            toggle.stateChanged += StoreState;
    }

    protected virtual void OnDestroy()
    {
        if (menu != null)
            menu.onChoiceChanged -= StoreText;
        if (toggle != null)
            toggle.stateChanged -= StoreState;
    }

    protected virtual void OnEnable()
    {
        if (menu != null)
        {
            string stored = PlayerPrefs.GetString(storageKey);
            if (!string.IsNullOrEmpty(stored))
                menu.choice = stored;
            return;
        }
        if (toggle != null)
        {
            toggle.RequestState(PlayerPrefs.GetInt(storageKey, 1) != 0);
            return;
        }
        string name = PlayerPrefs.GetString(storageKey);
        foreach (UIToggleControl member in GetComponentsInChildren<UIToggleControl>(true))
        {
            if (member != null)
                member.RequestState(string.Equals(member.gameObject.name, name, StringComparison.Ordinal));
        }
    }

    protected virtual void OnDisable()
    {
        if (menu != null || toggle != null)
            return;
        foreach (UIToggleControl member in GetComponentsInChildren<UIToggleControl>(true))
        {
            if (member != null && member.currentState)
            {
                StoreText(member.gameObject.name);
                return;
            }
        }
    }

    public void StoreText(string text)
    {
        PlayerPrefs.SetString(storageKey, text);
    }

    public void StoreState(bool state)
    {
        PlayerPrefs.SetInt(storageKey, state ? 1 : 0);
    }
}
