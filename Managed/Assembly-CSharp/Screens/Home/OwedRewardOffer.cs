using System.Collections;
using VeltoEngine;

// A cleared play's card reward that the server still owes, as when the game closed on the result before it was
// drawn: once home is shown and no dialog is open, home asks whether to draw it now, and OK draws it and reveals the
// card over home as the result would have. CANCEL leaves it owed, to be offered on the next visit. The server hands
// the same card to a draw asked for again, so a reply lost on the way draws nothing more.
public class OwedRewardOffer : MonoBehaviour
{
    // {0}: the song's name.
    public const string OfferKey = "home.rewardOwed";
    public const string OfferUnnamedKey = "home.rewardOwedUnnamed";

    public PopupPanel popup;
    public GameObject revealPrefab;
    [System.NonSerialized] public int songId;
    [System.NonSerialized] public bool offered;
    [System.NonSerialized] CardList cardList;
    [System.NonSerialized] Animation revealMotion;

    // Once a visit; nothing when no reward is owed or the card box has no room for it.
    public void Offer(UserInfo profile, CardList cards)
    {
        if (offered || profile == null || profile.rewardSongs == null || profile.rewardSongs.Length == 0 ||
            profile.IsCardBoxFull())
            return;
        offered = true;
        songId = profile.rewardSongs[0];
        cardList = cards;
        APIClient.Instance.Request19(OnSongList, true, false);
    }

    // The question names the song; without the song list it asks all the same.
    void OnSongList(MorikAPIResponse reply)
    {
        var songs = reply != null && reply.Success ? reply as MusicList : null;
        string name = songs == null ? null : songs.GetMusicName(songId);
        StartCoroutine(AskWhenNoDialogIsOpen(name));
    }

    // A message that home's load opened (the headline) is read first.
    IEnumerator AskWhenNoDialogIsOpen(string songName)
    {
        while (ScreenBase.IsTopShown())
            yield return null;
        string text = string.IsNullOrEmpty(songName) ? LanguageTable.Localize(OfferUnnamedKey)
                                                     : string.Format(LanguageTable.Localize(OfferKey), songName);
        GameFlowManager.Ask(text, DialogKind.Question, gameObject);
    }

    void OnDialogAccepted()
    {
        APIClient.Instance.Request10(songId, OnReward, true);
    }

    void OnReward(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
            return;
        var reward = (Request10Reply)reply;
        if (cardList == null || cardList.FindCard(reward.cardId) == null)
        {
            // The card list home holds has no picture version for the card: the server's list names it.
            APIClient.Instance.Request23(list => OnCardList(list, reward.cardId), false, true);
            return;
        }
        LoadPicture(reward.cardId);
    }

    void OnCardList(MorikAPIResponse reply, int cardId)
    {
        if (!ReplyCheck.Accept(reply, ref cardList))
            return;
        LoadPicture(cardId);
    }

    void LoadPicture(int cardId)
    {
        CardList.CardInfo card = cardList.FindCard(cardId);
        if (card == null)
        {
            DebugLog.LogError("no definition of the rewarded card " + cardId);
            return;
        }
        BusyOverlay.Show(false);
        AssetDownloader.Instance.LoadWithDefaultsA(OnPicture, card.cardId, card.pictureVersion, card.cardId);
    }

    void OnPicture(GameAssetBundleLoader.Result result)
    {
        BusyOverlay.Hide(false);
        var picture = result.asset as Texture2D;
        if (picture == null)
        {
            // The card is in the player's box already; only its reveal is lost.
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        int cardId = result.owner is int ? (int)result.owner : 0;
        CardRevealEffect reveal =
            CardRevealEffect.Open(revealPrefab, popup, gameObject, picture, cardList.GetRarityIndexesForCard(cardId));
        revealMotion = reveal == null ? null : reveal.motion;
    }

    void Update()
    {
        if (revealMotion != null && !revealMotion.isPlaying && popup != null)
            popup.Closable = true;
    }

    // The back key on an open reveal closes it once it may close, and does nothing else until then. False when no
    // reveal is open.
    public bool CloseOpenReveal()
    {
        if (popup == null || !popup.gameObject.activeSelf)
            return false;
        if (popup.Closable)
            OnRevealClosed();
        return true;
    }

    // The reveal's close button.
    void OnRevealClosed()
    {
        revealMotion = null;
        if (popup != null)
            popup.Close(true);
    }
}
