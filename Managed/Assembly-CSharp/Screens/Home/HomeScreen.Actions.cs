using System.Globalization;
using VeltoEngine;

// The home screen's buttons: play and recovery follow the remaining plays every frame; the back key closes an open
// panel or dialog, and with none open asks whether to quit; the rest open the other screens and panels.
public partial class HomeScreen
{
    public const string SongSelectScene = "SongSelect";
    public const string EnhanceScene = "Enhance";
    public const string NoticesScene = "Notices";
    public const string AccountScene = "Account";
    public const string MenuPanelName = "MenuPanel";
    public const string ShopPanelName = "ShopPanel";
    public const string ShopTabMessage = "SelectTab";
    public const int ShopRecoveryTab = 5;

    void Update()
    {
        if (playLamps != null)
            playLamps.playerKnown = profile != null;
        if (profile != null && itemCountLabel != null && !string.IsNullOrEmpty(itemCountLabel.text))
        {
            if (recoverButton != null)
                recoverButton.SetIfChanged(CanRecover());
            if (playButton != null)
                playButton.SetIfChanged(RemainingPlays() > 0);
        }
        if (BackKey.TakePress() && !BackKey.CloseTopmost())
            GameFlowManager.Ask(LanguageTable.Localize(QuitQuestionKey), DialogKind.Question, gameObject);
    }

    // The back key closes the reveal of an owed reward before it asks whether to quit.
    public override bool CloseOpenPart()
    {
        return rewardOffer != null && rewardOffer.CloseOpenReveal();
    }

    public int RemainingPlays()
    {
        return ServerTime.PlaysLeft(profile);
    }

    public bool CanRecover()
    {
        int count;
        if (itemCountLabel == null || !int.TryParse(itemCountLabel.text, NumberStyles.Integer, CultureInfo.InvariantCulture, out count))
            return false;
        return count > 0 && RemainingPlays() == 0;
    }

    // A grey RECOVER says why it does nothing: plays are still left, or no drink is.
    public void UseRecoveryItem()
    {
        if (AskedAgain())
            return;
        if (!CanRecover())
        {
            if (profile != null)
                ScreenBase.ShowMessage(RecoveryRefusal(RemainingPlays(), DrinksHeld()));
            return;
        }
        if (recoverButton != null && recoverButton.IsOn)
            APIClient.Instance.Request16(new[] { (PlayItem.Type)1 }, OnItemUsed, true);
        else
            ScreenBase.ShowMessage(LanguageTable.Localize(NoRecoveryKey));
    }

    public void OnItemUsed(MorikAPIResponse reply)
    {
        if (ReplyCheck.FailedAction(reply))
            return;
        // The profile held is from before the drink: should the new one not come, the figures show as unknown.
        profile = null;
        loading = true;
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    public void OpenShop()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        GameObject shop = registry != null ? registry.Show(ShopPanelName) : null;
        if (shop != null)
            shop.BroadcastMessage(ShopTabMessage, ShopRecoveryTab, SendMessageOptions.DontRequireReceiver);
    }

    public void OpenMenu()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        if (registry != null)
            registry.Show(MenuPanelName);
    }

    // The quit question's first answer.
    public void OnDialogAccepted()
    {
        OnQuitConfirmed();
    }

    public void OnQuitConfirmed()
    {
        var quitter = (AppQuitter)FindObjectOfType(typeof(AppQuitter));
        if (quitter != null)
            quitter.Quit(gameObject);
    }

    // A grey PLAY says that no play is left and how to get one.
    public void OpenSongSelect()
    {
        if (playButton == null || playButton.IsOn)
            Application.LoadLevel(SongSelectScene);
        else if (profile != null)
            ScreenBase.ShowMessage(LanguageTable.Localize(SongTexts.NoPlaysLeftKey));
    }

    public static string RecoveryRefusal(int playsLeft, int drinks)
    {
        if (playsLeft > 0)
            return string.Format(CultureInfo.InvariantCulture,
                                 LanguageTable.Localize(drinks > 0 ? PlaysLeftKey : PlaysLeftNoDrinkKey), playsLeft,
                                 ServerTime.MostPlays());
        return LanguageTable.Localize(NoDrinkKey);
    }

    int DrinksHeld()
    {
        int count;
        if (itemCountLabel == null ||
            !int.TryParse(itemCountLabel.text, NumberStyles.Integer, CultureInfo.InvariantCulture, out count))
            return 0;
        return count;
    }

    public void OpenEnhance()
    {
        Application.LoadLevel(EnhanceScene);
    }

    public void OpenNotices()
    {
        Application.LoadLevel(NoticesScene);
    }

    public void OpenAccount()
    {
        Application.LoadLevel(AccountScene);
    }
}
