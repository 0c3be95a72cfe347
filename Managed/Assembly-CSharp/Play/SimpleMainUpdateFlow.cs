using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The play screen's flow around the notes: server requests, the frame of play, pause and countdown, and leaving.
public partial class SimpleMainUpdate
{
    const float SliderMiddle = 0.5f;

    [System.NonSerialized] int shownGain;
    [System.NonSerialized] int shownScore = -1;
    [System.NonSerialized] bool leaveOnDialogClose;
    [System.NonSerialized] bool firstSongAsked;

    // Sends the item request when the menus chose items; false when there is nothing to send.
    public bool RequestItemUse()
    {
        PlaySettings settings = PlaySettings.Find();
        if (settings == null)
            return false;
        List<PlayItem.Type> items = new List<PlayItem.Type>();
        if (settings.useItemA)
            items.Add(PlayItem.Type.FullCharge);
        if (settings.useItemB)
            items.Add(PlayItem.Type.ScoreBoost);
        if (items.Count == 0)
            return false;
        APIClient.Instance.Request16(items.ToArray(), OnItemUseReply, true);
        return true;
    }

    public void OnItemUseReply(MorikAPIResponse reply)
    {
        if (reply == null || !reply.Success)
        {
            ServerFailed(reply);
            return;
        }
        PlaySettings settings = PlaySettings.Find();
        if (settings != null && settings.useItemA)
        {
            charge = GetChargeMax();
            settings.useItemA = false;
        }
        // The items are spent on the server: the cached profile, which the song screens show their counts from, is
        // fetched again by the next screen that asks for it, so that a play quit before its result shows what is left.
        DatabaseAccessor.MarkUserInfoStale();
        State = PlayState.WaitPlayStart;
        RequestPlayStart();
    }

    // A play costs one stamina, which the server takes as play starts.
    const int kPlayStaminaCost = 1;

    void RequestPlayStart()
    {
        APIClient.Instance.Request08(kPlayStaminaCost, OnPlayStartReply, true);
    }

    public void OnPlayStartReply(MorikAPIResponse reply)
    {
        if (reply == null || !reply.Success)
        {
            ServerFailed(reply);
            return;
        }
        State = PlayState.StartMusic;
    }

    // A failed reply waits in the server-error state behind the dialog; its retry answers the same callback again.
    // A dialog that neither retries nor reloads (its answer only closes it) lets play leave once it is closed, and a
    // failure that no dialog can show leaves at once, so that the screen never waits for an answer nobody can give.
    void ServerFailed(MorikAPIResponse reply)
    {
        GameFlowManager dialog = GameFlowManager.Instance;
        if (reply == null || dialog == null)
        {
            DebugLog.LogError("a server request failed with no dialog to show it; leaving play");
            State = PlayState.Abort;
            return;
        }
        State = PlayState.ServerError;
        // A server out of reach: the dialog's OK loads the title in the frame of the answer, where START plays the
        // song again (a new installation's first song too, which the way on to the account screen would skip). A
        // reply that did not come is asked for again by RETRY, and BACK goes back to the title. A dialog closed in
        // any other way lets play leave for the screen it came from.
        GameFlowManager.ShowApiError(reply, StartAgainKey, NotAnsweringKey);
        leaveOnDialogClose = dialog.kind != DialogKind.Retry && dialog.kind != DialogKind.ReloadScene;
    }

    // The dialog's answers that go back to the title lead where play was entered from when the menus named a scene
    // to leave for (the launcher), else to the game's title: the scene's own value is the launcher's, and a player
    // who came from song-ready or a new installation's title is told that BACK or OK leads to the title.
    void PointDialogToTitle()
    {
        GameFlowManager dialog = GameFlowManager.Instance;
        if (dialog == null)
            return;
        PlaySettings settings = PlaySettings.Find();
        dialog.titleScene = settings != null ? settings.exitSceneName : string.Empty;
    }

    // A song that cannot go on (its music did not start): the message waits in the same state as a failed reply and
    // play leaves once it is closed, or at once when the scene has no dialog.
    void FailWithMessage(string text)
    {
        DebugLog.LogError(text);
        GameFlowManager dialog = GameFlowManager.Instance;
        if (dialog == null)
        {
            State = PlayState.Abort;
            return;
        }
        dialog.ShowWithHandlingNow(text, MorikErrorHandleType.ShowMessage);
        State = PlayState.ServerError;
        leaveOnDialogClose = true;
    }

    void LeaveWhenDialogCloses()
    {
        if (!leaveOnDialogClose)
            return;
        GameFlowManager dialog = GameFlowManager.Instance;
        if (dialog == null || !dialog.IsShown())
        {
            leaveOnDialogClose = false;
            State = PlayState.Abort;
        }
    }

    public void PlayFrame()
    {
        songTime = (musicPlayer != null ? musicPlayer.GetSongTime() : 0.0f) + timingOffset;
        publishedSongTime = songTime;
        ReadTouches();
        UpdateNotes();
        UpdateTempo();
        UpdateGainText();
        UpdateScoreText();
        if (progressBar != null)
        {
            float span = songLength - progressStart;
            progressBar.amount = span > 0.0f ? (songLength - songTime) / span : 0.0f;
        }
        if (lifeGauge != null)
            lifeGauge.SetValue(life);
        if (chargeGaugeA != null)
            chargeGaugeA.SetValue(GetChargeRatio());
        if (chargeGaugeB != null)
            chargeGaugeB.SetValue(GetChargeRatio());
        if (musicPlayer == null || !musicPlayer.IsPlaying())
            State = PlayState.Finished;
        if (life <= 0)
        {
            failed = true;
            State = PlayState.Finished;
        }
        UpdateModeEffects();
    }

    // The texts are formatted again only when their numbers change, so a quiet frame allocates nothing.
    void UpdateGainText()
    {
        if (gainLabel != null && frameGain != shownGain)
            gainLabel.text = frameGain > 0 ? GainPrefix + frameGain.ToString(CultureInfo.InvariantCulture) : string.Empty;
        shownGain = frameGain;
        frameGain = 0;
    }

    void UpdateScoreText()
    {
        if (scoreLabel != null && score != shownScore)
            scoreLabel.text = string.Format(CultureInfo.InvariantCulture, ScoreFormat, score);
        shownScore = score;
    }

    void UpdatePaused()
    {
        if (musicPlayer != null)
            musicPlayer.SetPaused(true);
        if (paused)
            return;
        countdown -= Time.deltaTime;
        UITextWidget label = CountdownLabel();
        if (countdownObject != null)
            countdownObject.SetActive(true);
        if (label != null)
            label.text = Mathf.CeilToInt(countdown).ToString(CultureInfo.InvariantCulture);
        if (countdown < 0.0f)
        {
            countdown = 0.0f;
            State = PlayState.Playing;
            if (musicPlayer != null)
                musicPlayer.SetPaused(false);
            if (label != null)
                label.text = string.Empty;
            if (countdownObject != null)
                countdownObject.SetActive(false);
        }
    }

    UITextWidget CountdownLabel()
    {
        return countdownObject == null ? null : countdownObject.GetComponentInChildren<UITextWidget>();
    }

    // The end of a song: the result carrier for the result scene, and the fade to it. The first song of a new
    // installation has no player to send a score for: it ends in the account screen.
    void ProduceResults()
    {
        ReleasePlayObjects();
        if (newPlayerStart)
        {
            SaveTimingOffset();
            if (!failed || !OfferFirstSongAgain())
                StartFader(AccountSceneName);
            return;
        }
        GameObject old = GameObject.Find(ResultObjectName);
        if (old != null)
            Destroy(old);
        VeltoEngine.Object prefab = Resources.Load(ResultCarrierPath);
        if (prefab != null)
        {
            GameObject carrier = (GameObject)Instantiate(prefab);
            carrier.name = ResultObjectName;
            PlayResult result = carrier.GetComponent<PlayResult>();
            if (result != null)
            {
                result.score = score;
                result.grade0Count = grade0Count;
                result.grade1Count = grade1Count;
                result.grade2Count = grade2Count;
                result.comboUnits = comboUnits;
                result.failed = failed;
                result.maxCombo = maxCombo;
            }
        }
        else
        {
            DebugLog.LogError("no result carrier at " + ResultCarrierPath);
        }
        PlaySettings settings = PlaySettings.Find();
        StartFader(settings != null && !string.IsNullOrEmpty(settings.resultSceneName) ? settings.resultSceneName
                                                                                        : ResultSceneName);
        SaveTimingOffset();
    }

    // A first song whose life ran out says so and offers it again, since a guest's play costs nothing; the other
    // answer goes on to the account screen, where the song would have ended. False when no dialog can ask.
    bool OfferFirstSongAgain()
    {
        if (GameFlowManager.Instance == null)
            return false;
        if (musicPlayer != null)
            musicPlayer.SetPaused(true);
        firstSongAsked = true;
        GameFlowManager.Ask(LanguageTable.Localize(FirstSongFailedKey), DialogKind.Question, gameObject);
        return true;
    }

    // The first song's question: played again from its start.
    public void OnDialogAccepted()
    {
        if (!firstSongAsked)
            return;
        firstSongAsked = false;
        StartFader(Application.loadedLevelName);
    }

    // The first song's question: on to the account screen.
    public void OnDialogDeclined()
    {
        if (!firstSongAsked)
            return;
        firstSongAsked = false;
        StartFader(AccountSceneName);
    }

    void LeaveToMain()
    {
        ReleasePlayObjects();
        DestroyCarrier();
        StartFader(mainScene);
        SaveTimingOffset();
    }

    void ReleasePlayObjects()
    {
        SoundEffectPlayer.Instance.ReleaseIdleSources();
        if (EffectSpawner.Instance != null)
            EffectSpawner.Instance.Cleanup();
    }

    static void DestroyCarrier()
    {
        GameObject carrier = GameObject.Find(PlaySettings.ObjectName);
        if (carrier != null)
            Destroy(carrier);
    }

    static ScreenFader FindFader()
    {
        GameObject fader = GameObject.Find(FaderObjectName);
        return fader == null ? null : fader.GetComponent<ScreenFader>();
    }

    // Without a fader in the scene the next scene is loaded at once, so that play is never left stuck.
    static void StartFader(string sceneName)
    {
        ScreenFader fader = FindFader();
        if (fader == null)
        {
            DebugLog.LogError("no screen fader; loading " + sceneName);
            Application.LoadLevel(sceneName);
            return;
        }
        fader.nextScene = sceneName;
        fader.StartFade();
    }

    // A full disk keeps the offset for this run only, and the play ends as usual.
    public void SaveTimingOffset()
    {
        PlayerPrefs.SetFloat(PlaySettings.OffsetKey, timingOffset);
        try
        {
            PlayerPrefs.Save();
        }
        catch (PlayerPrefsException error)
        {
            DebugLog.LogWarning("The timing offset is not saved: " + error.Message);
            SaveFailureNotice.Report();
        }
    }

    public void Pause()
    {
        if (State != PlayState.Playing)
            return;
        State = PlayState.Paused;
        paused = true;
        DebugLog.Log("play paused");
        if (musicPlayer != null)
            musicPlayer.SetPaused(true);
        if (offsetSlider != null)
        {
            // The slider reports a new value back through SetTimingOffset; showing the offset must not change it,
            // as an offset beyond the slider's ends (the launcher's own) would come back clipped to an end.
            float offset = timingOffset;
            offsetSlider.value = SliderForOffset(timingOffset);
            timingOffset = offset;
            DebugLog.Log("timing offset " + timingOffset.ToString(CultureInfo.InvariantCulture));
        }
        ShowTimingOffset();
        if (pauseMenu != null)
            pauseMenu.SetActive(true);
    }

    public void OnPauseRequest()
    {
        Pause();
    }

    // The back key pauses a song under way and resumes a paused one; the countdown and the other states ignore it.
    public void OnBackKey()
    {
        if (State == PlayState.Playing)
            Pause();
        else if (State == PlayState.Paused && paused)
            Resume();
    }

    public void Resume()
    {
        countdown = ResumeCountdown;
        paused = false;
        if (pauseMenu != null)
            pauseMenu.SetActive(false);
    }

    public void QuitToSelect()
    {
        if (pauseMenu != null)
            pauseMenu.SetActive(false);
        ScreenFader fader = FindFader();
        if (fader != null)
            fader.nextScene = songSelectScene;
        PlaySettings settings = PlaySettings.Find();
        if (settings != null)
            settings.timingOffset = timingOffset;
        SaveTimingOffset();
        DestroyCarrier();
        if (fader != null)
            fader.StartFade();
        else
            StartFader(songSelectScene);
    }

    public void Abort()
    {
        State = PlayState.Abort;
        if (pauseMenu != null)
            pauseMenu.SetActive(false);
    }

    public void SetTimingOffset(float sliderValue)
    {
        timingOffset = OffsetForSlider(sliderValue);
        DebugLog.Log(timingOffset.ToString(CultureInfo.InvariantCulture) + " s");
        ShowTimingOffset();
    }

    // The offset slider runs over `timingOffsetRange` seconds with its middle at the game's default offset.
    public float OffsetForSlider(float sliderValue)
    {
        return (sliderValue - SliderMiddle) * timingOffsetRange + PlaySettings.DefaultOffset;
    }

    public float SliderForOffset(float offset)
    {
        return (offset - PlaySettings.DefaultOffset) / timingOffsetRange + SliderMiddle;
    }

    void ShowTimingOffset()
    {
        if (offsetValueLabel != null)
            offsetValueLabel.text = Mathf.RoundToInt(timingOffset * 1000.0f).ToString(CultureInfo.InvariantCulture) +
                                    OffsetUnitText;
    }
}
