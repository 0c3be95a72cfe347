using VeltoEngine;

// The result screen's buttons and back key: the card reward, recovery, play again and the ways out.
public partial class ResultScreen
{
    void Update()
    {
        if (profile != null && GaugeDone)
        {
            if (item1CountLabel != null && !string.IsNullOrEmpty(item1CountLabel.text) && recoverButton != null)
                recoverButton.SetIfChanged(profile.FindById(kRecoveryItem) > 0 && RemainingPlays() == 0);
            if (playAgainButton != null)
                playAgainButton.SetIfChanged(RemainingPlays() > 0);
        }
        if (resultEffect != null && !resultEffect.isPlaying && resultPopup != null)
            resultPopup.Closable = true;
        if (BackKey.TakePress() && !BackKey.CloseTopmost())
            OnBackKey();
    }

    // The back key closes the reward once it may be closed, and otherwise leaves as the header's back button does.
    public void OnBackKey()
    {
        if (resultPopup != null && resultPopup.gameObject.activeSelf)
        {
            if (resultPopup.Closable)
                ClosePopup();
            return;
        }
        LeaveByBack();
    }

    // The header's back button and the back key leave as HOME does, and only while HOME may be touched: until the
    // reward is drawn (or barred, or let go after a failed draw).
    public void LeaveByBack()
    {
        if (homeButton != null && !homeButton.IsOn)
            return;
        LeaveToMenuFade();
    }

    int RemainingPlays()
    {
        return ServerTime.PlaysLeft(profile);
    }

    public void DrawReward()
    {
        if (RewardBarred)
            return;
        ShowBusy();
        APIClient.Instance.Request10(songId, OnRewardReply, true);
        rewardTaken = true;
        SetButton(rewardButton, false);
    }

    void OnRewardReply(MorikAPIResponse reply)
    {
        if (OfferRetry(ResultStep.Reward, reply))
            return;
        var reward = (Request10Reply)reply;
        CardList.CardInfo card = cardList == null ? null : cardList.FindCard(reward.cardId);
        if (card == null)
        {
            BusyOverlay.Hide(true);
            DebugLog.LogError("no definition of the rewarded card " + reward.cardId);
            Show();
            return;
        }
        AssetDownloader.Instance.LoadWithDefaultsA(OnRewardPicture, card.cardId, card.pictureVersion, card.cardId);
    }

    void OnRewardPicture(GameAssetBundleLoader.Result result)
    {
        var picture = result.asset as Texture2D;
        if (picture == null)
        {
            // The card is in the player's box already; only its reveal is lost, and the ways out open.
            BusyOverlay.Hide(true);
            Show();
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        int cardId = result.owner is int ? (int)result.owner : 0;
        CardRevealEffect presenter = CardRevealEffect.Open(rewardEffectPrefab, resultPopup, gameObject, picture,
                                                           cardList.GetRarityIndexesForCard(cardId));
        resultEffect = presenter == null ? null : presenter.motion;
        BusyOverlay.Hide(true);
        if (presenter == null)
            Show();
    }

    public void UseRecoveryItem()
    {
        if (profile != null && profile.FindById(kRecoveryItem) > 0 && RemainingPlays() == 0)
            APIClient.Instance.Request16(new[] { (PlayItem.Type)kRecoveryItem }, OnItemUsed, true);
        else if (profile != null)
            ScreenBase.ShowMessage(HomeScreen.RecoveryRefusal(RemainingPlays(), profile.FindById(kRecoveryItem)));
        else
            ScreenBase.ShowMessage(LanguageTable.Localize(SongTexts.NoRecoveryKey));
    }

    void OnItemUsed(MorikAPIResponse reply)
    {
        if (ReplyCheck.FailedAction(reply))
            return;
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    // The reveal's close button.
    void OnRevealClosed()
    {
        ClosePopup();
    }

    public void ClosePopup()
    {
        if (resultPopup != null)
            resultPopup.Close(true);
        Show();
    }

    public void PlayAgain()
    {
        if (playResult == null || RemainingPlays() <= 0)
        {
            ScreenBase.ShowMessage(LanguageTable.Localize(SongTexts.NoPlaysLeftKey));
            return;
        }
        var keeper = FindObjectOfType(typeof(KeepAliveBehaviour)) as KeepAliveBehaviour;
        if (keeper != null)
            Destroy(keeper.gameObject);
        // The result started the history afresh; the song's preparation goes back to the songs, as it does when
        // reached from song select.
        SaveData.PushSceneHistory(SongTexts.SongSelectSceneName);
        Application.LoadLevel(SongTexts.SongReadySceneName);
    }

    public void LeaveToTitleFade()
    {
        Leave(TitleSceneName);
    }

    public void LeaveToMenuFade()
    {
        Leave(ServerConfig.MainSceneName);
    }

    void Leave(string scene)
    {
        if (playResult != null)
            Destroy(playResult.gameObject);
        PlaySettings settings = PlaySettings.Find();
        if (settings != null)
            Destroy(settings.gameObject);
        playResult = null;
        if (fader != null)
        {
            fader.nextScene = scene;
            fader.StartFade();
        }
        else
        {
            Application.LoadLevel(scene);
        }
    }

    public void OpenMenu()
    {
        if (menuButton != null && !menuButton.IsOn)
            return;
        if (panelRegistry != null)
            panelRegistry.Show(SongTexts.MenuPanelName);
    }
}
