#include "Media/VideoPlayer.h"

#include "Audio/AudioManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Media/VideoPlayerView.h"
#include "Platform/RealtimeClock.h"

#include <cstdio>

namespace
{
constexpr const char* kPrepareAsset = "prepareAsset";
constexpr const char* kPrepareReader = "prepareReader";

// The mixer that the sound of movies plays through; none while no output pulls from it, for a sound that is never
// mixed cannot lead the picture.
AudioMixer* GetEngineMixer()
{
    AudioManager* manager = GetAudioManager();
    return manager != nullptr && manager->IsOutputRunning() ? &manager->GetMixer() : nullptr;
}
} // namespace

// What is known of a movie once its asset has loaded: whether it plays, its first video track's size and its length.
// The player item is the same record, installed in the player.
struct VideoPlayer::Asset
{
    std::string address;
    bool isPlayable = false;
    bool hasVideoTrack = false;
    float width = 0;
    float height = 0;
    double duration = 0;
    std::vector<MovieAudioTrack> audioTracks;
};

void ReportMediaError(const char* category, const std::string& text)
{
    std::printf("[%s]Error: %s\n", category, text.c_str());
    std::fflush(stdout);
}

void PlaybackClock::Play()
{
    if (m_IsRunning)
        return;
    m_StartedAt = m_Now();
    m_IsRunning = true;
}

void PlaybackClock::Pause()
{
    m_Origin = GetCurrentSeconds();
    m_IsRunning = false;
}

void PlaybackClock::Seek(double seconds)
{
    m_Origin = seconds;
    m_StartedAt = m_Now();
}

double PlaybackClock::GetCurrentSeconds() const
{
    return m_IsRunning ? m_Origin + (m_Now() - m_StartedAt) : m_Origin;
}

VideoPlayer::VideoPlayer() : m_TimeSource(GetRealtimeSinceStartup) {}

VideoPlayer::~VideoPlayer()
{
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& address)
{
    return IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererGLES2 && IsFileAddress(address);
}

bool VideoPlayer::LoadVideo(const std::string& address)
{
    if (address.empty())
        return false;
    // Loading the asset's tracks: what the decoder finds in the file.
    auto asset = std::make_shared<Asset>();
    asset->address = address;
    MovieReader probe;
    std::string error;
    if (!probe.Open(IsFileAddress(address) ? PathOfFileAddress(address) : address, &error))
    {
        // The load of the tracks failed: the player stays not ready.
        ReportMediaError(kPrepareAsset, error);
        return true;
    }
    asset->isPlayable = true;
    asset->hasVideoTrack = true;
    asset->width = static_cast<float>(probe.GetWidth());
    asset->height = static_cast<float>(probe.GetHeight());
    asset->duration = probe.GetDuration();
    asset->audioTracks = probe.GetAudioTracks();
    PrepareAsset(std::move(asset));
    return true;
}

void VideoPlayer::PrepareAsset(std::shared_ptr<Asset> asset)
{
    if (!asset->isPlayable)
    {
        ReportMediaError(kPrepareAsset, "Item cannot be played");
        return;
    }
    m_PlayerItem = std::move(asset);
    m_HasReachedEnd = false;
    // The sound belongs to the item it was made for.
    m_Sound.reset();
    m_IsSoundStarted = false;
    const bool isNewPlayer = m_Player == nullptr;
    if (isNewPlayer)
        m_Player = std::make_unique<PlaybackClock>(m_TimeSource);
    // The item's status becomes ready, then the player's current item is the new one; a player that had the item
    // already goes back to the start.
    ObserveItemStatus();
    if (isNewPlayer || !m_ItemReady)
        ObserveCurrentItem();
    else
        m_Player->Seek(0);
}

void VideoPlayer::ObserveItemStatus()
{
    if (m_PlayerItem->hasVideoTrack)
    {
        m_VideoWidth = m_PlayerItem->width;
        m_VideoHeight = m_PlayerItem->height;
    }
    m_Duration = m_PlayerItem->duration > 0 ? MediaTime::FromSeconds(m_PlayerItem->duration) : MediaTime{};
    m_AssetReady = true;
    BecomeReadyWhenBoth();
}

void VideoPlayer::ObserveCurrentItem()
{
    m_ItemReady = true;
    BecomeReadyWhenBoth();
}

void VideoPlayer::BecomeReadyWhenBoth()
{
    if (!m_AssetReady || !m_ItemReady)
        return;
    m_PlayerReady = true;
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerReady();
}

bool VideoPlayer::PlayToView(VideoPlayerView* view)
{
    return Play(view);
}

bool VideoPlayer::PlayToTexture()
{
    return Play(nullptr);
}

bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    // A view's layer draws the frames that a reader reads, as the texture path does.
    if (view != nullptr)
        view->SetPlayer(this);
    PrepareReader();
    m_CurFrameTimestamp = MediaTime::Zero();
    m_LastFrameTimestamp = MediaTime::Zero();
    m_Player->Play();
    StartSound();
    return true;
}

void VideoPlayer::StartSound()
{
    if (!m_Sound)
    {
        if (m_PlayerItem->audioTracks.empty() || !IsFileAddress(m_PlayerItem->address) || GetEngineMixer() == nullptr)
            return;
        m_Sound = std::make_unique<MovieSound>(GetEngineMixer);
        m_Sound->SetVolume(m_AudioVolume);
        m_Sound->Open(PathOfFileAddress(m_PlayerItem->address), m_PlayerItem->audioTracks);
    }
    m_Sound->Play(m_Player->GetCurrentSeconds());
    m_IsSoundStarted = true;
}

bool VideoPlayer::IsPlaying() const
{
    return m_PlayerReady && m_Player->GetRate() != 0;
}

void VideoPlayer::Pause()
{
    if (!IsPlaying())
        return;
    // The clock stops where the sound was heard to.
    m_Player->Seek(GetCurrentSeconds());
    m_Player->Pause();
    if (m_Sound)
        m_Sound->Pause();
}

void VideoPlayer::Resume()
{
    if (!m_PlayerReady || IsPlaying())
        return;
    m_Player->Play();
    if (m_IsSoundStarted)
        m_Sound->Resume();
    else
        StartSound();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(MediaTime::Zero());
}

void VideoPlayer::SeekTo(float seconds)
{
    // At a fine timescale, so that a fraction of a second is not lost.
    SeekToTimestamp(MediaTime::FromSeconds(seconds));
}

void VideoPlayer::SeekToTimestamp(MediaTime time)
{
    if (!m_Player)
        return;
    // The reader only reads forward: to show an earlier frame it starts again from the beginning.
    const bool isBackward = time < m_CurFrameTimestamp;
    m_Player->Seek(time.Seconds());
    if (m_IsSoundStarted)
        m_Sound->Seek(time.Seconds());
    m_HasReachedEnd = false;
    if (isBackward && m_Reader != nullptr)
        PrepareReader();
    m_CurFrameTimestamp = time;
    m_LastFrameTimestamp = time;
    // The next query reads afresh, even when the clock shows the time of the last one.
    m_CurTime = MediaTime{};
}

void VideoPlayer::Update()
{
    if (!m_PlayerReady || m_HasReachedEnd || !m_Duration.IsValid())
        return;
    // A movie that began to play before the sound output ran is heard once it runs, from the clock's time.
    if (!m_IsSoundStarted && IsPlaying())
        StartSound();
    if (GetCurrentSeconds() >= m_Duration.Seconds())
        PlayerItemDidReachEnd();
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    m_HasReachedEnd = true;
    m_Player->Pause();
    // The sound ends with the item; a play after the end starts it again from the clock's time.
    if (m_Sound)
        m_Sound->Stop();
    m_IsSoundStarted = false;
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerDidFinishPlayingVideo();
}

float VideoPlayer::GetDurationSeconds() const
{
    return m_Duration.IsValid() ? static_cast<float>(m_Duration.Seconds()) : 0.0f;
}

double VideoPlayer::GetCurrentSeconds() const
{
    if (!m_Player)
        return 0;
    if (m_IsSoundStarted)
    {
        if (const std::optional<double> heard = m_Sound->GetHeardSeconds(m_TimeSource()))
        {
            // The clock is kept where the sound is, so that it goes on from there when the sound ends.
            m_Player->Seek(*heard);
            return *heard;
        }
    }
    return m_Player->GetCurrentSeconds();
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    m_AudioVolume = volume;
    if (m_Sound)
        m_Sound->SetVolume(volume);
    return true;
}

bool VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return false;
    CleanupAssetReader();
    if (!IsFileAddress(m_PlayerItem->address))
    {
        ReportMediaError(kPrepareReader, "non-file url. no video to texture.");
        return false;
    }
    auto reader = std::make_unique<MovieReader>();
    std::string error;
    if (!reader->Open(PathOfFileAddress(m_PlayerItem->address), &error))
    {
        ReportMediaError(kPrepareReader, error);
        m_ReaderStatus = ReaderStatus::Failed;
        return false;
    }
    m_Reader = std::move(reader);
    m_ReaderStatus = ReaderStatus::Reading;
    CleanupCVTextureCache();
    InitVideoSampling(m_VideoSampling);
    return true;
}

unsigned VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    unsigned texture = LastVideoSampleTexture(m_VideoSampling);
    const MediaTime now = MediaTime::FromSeconds(GetCurrentSeconds());
    if ((m_CurTime.IsValid() && now == m_CurTime) || m_ReaderStatus != ReaderStatus::Reading)
        return texture;
    m_CurTime = now;
    while (m_ReaderStatus == ReaderStatus::Reading)
    {
        if (m_CurFrameTimestamp > now)
            break;
        m_CMSampleBuffer.reset();
        std::optional<MovieFrame> frame = m_Reader->ReadFrame();
        if (!frame)
        {
            m_ReaderStatus = ReaderStatus::Completed;
            CleanupCVTextureCache();
            return 0;
        }
        m_CMSampleBuffer = std::move(frame->pixels);
        m_CurFrameTimestamp = MediaTime::FromSeconds(frame->time);
    }
    if (!(m_LastFrameTimestamp < m_CurFrameTimestamp) || m_CMSampleBuffer == nullptr)
        return texture;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    return UploadVideoSample(m_VideoSampling, *m_CMSampleBuffer, static_cast<int>(m_VideoWidth),
                             static_cast<int>(m_VideoHeight));
}

void VideoPlayer::CleanupCVTextureCache()
{
    m_CMSampleBuffer.reset();
    ReleaseVideoSampling(m_VideoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    m_Reader.reset();
    m_ReaderStatus = ReaderStatus::Unknown;
}

void VideoPlayer::CleanupPlayer()
{
    m_Sound.reset();
    m_IsSoundStarted = false;
    if (m_Player)
        m_Player->Pause();
    m_Player.reset();
    m_PlayerItem.reset();
}

void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    m_VideoWidth = 0;
    m_VideoHeight = 0;
    m_Duration = MediaTime{};
    m_CurTime = MediaTime{};
    m_CurFrameTimestamp = MediaTime{};
    m_LastFrameTimestamp = MediaTime{};
    m_PlayerReady = false;
    m_AssetReady = false;
    m_ItemReady = false;
    m_HasReachedEnd = false;
}
