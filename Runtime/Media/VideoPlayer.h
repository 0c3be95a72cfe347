// Plays one movie into a view or into a texture the engine draws. The movie's asset is opened and checked, a player
// item and a player are made for it, and once both say so the delegate hears that the player is ready. Playing to a
// texture reads decoded frames in step with the player's clock and uploads the frame due next into one of two
// textures used in turn. Every audio track of a movie file plays through the engine's mixer at the player's volume,
// and while one plays the player's clock is what is heard of it, so the picture follows the sound. Errors are
// printed to standard output as "[category]Error: text". Main thread only, with the GL context current for the
// texture path.
#pragma once

#include "Media/MediaTime.h"
#include "Media/MovieReader.h"
#include "Media/MovieSound.h"
#include "Platform/Displays/VideoTextures.h"

#include <functional>
#include <memory>
#include <string>

class VideoPlayerView;

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;
};

// The player's clock: the playback time, advancing with the time source while the rate is 1.
class PlaybackClock
{
public:
    explicit PlaybackClock(std::function<double()> now) : m_Now(std::move(now)) {}
    void Play();
    void Pause();
    void Seek(double seconds);
    double GetRate() const { return m_IsRunning ? 1.0 : 0.0; }
    // The playback time: what is heard of the movie's sound while a track plays, else the player's own clock.
    double GetCurrentSeconds() const;

private:
    std::function<double()> m_Now;
    double m_Origin = 0;
    double m_StartedAt = 0;
    bool m_IsRunning = false;
};

class VideoPlayer
{
public:
    // The asset reader's states, as the device numbers them.
    enum class ReaderStatus
    {
        Unknown = 0,
        Reading = 1,
        Completed = 2,
        Failed = 3,
        Cancelled = 4,
    };

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // True for a file address while the context is OpenGL ES 2.
    static bool CanPlayToTexture(const std::string& address);

    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    // Seconds that the player's clock follows while no sound plays: the engine's real-time clock, which the mixer's
    // output keeps, unless set before `LoadVideo`.
    void SetTimeSource(std::function<double()> now) { m_TimeSource = std::move(now); }

    // False when no asset can be made for the address. The asset is checked at once; the delegate hears
    // `OnPlayerReady` before this returns when the movie can play.
    bool LoadVideo(const std::string& address);
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    void SeekTo(float seconds);
    void SeekToTimestamp(MediaTime time);
    // Once a frame: the player notices that its item played to the end and tells the delegate, once.
    void Update();

    MediaTime GetDuration() const { return m_Duration; }
    float GetDurationSeconds() const;
    float GetVideoWidth() const { return m_VideoWidth; }
    float GetVideoHeight() const { return m_VideoHeight; }
    bool IsReadyToPlay() const { return m_PlayerReady; }
    // Sets the volume of every audio track, at once and for the plays to come; false while not ready.
    bool SetAudioVolume(float volume);
    float GetAudioVolume() const { return m_AudioVolume; }
    // The playback time: what is heard of the movie's sound while a track plays, else the player's own clock.
    double GetCurrentSeconds() const;

    // The GL texture of the frame due at the player's current time; 0 without a reader.
    unsigned CurFrameTexture();
    ReaderStatus GetReaderStatus() const { return m_ReaderStatus; }

    void UnloadPlayer();

private:
    struct Asset;

    void PrepareAsset(std::shared_ptr<Asset> asset);
    void ObserveItemStatus();
    void ObserveCurrentItem();
    void BecomeReadyWhenBoth();
    bool Play(VideoPlayerView* view);
    bool PrepareReader();
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();
    void PlayerItemDidReachEnd();
    // Starts the sound at the clock's time, making its streams the first time.
    void StartSound();

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::function<double()> m_TimeSource;
    std::shared_ptr<Asset> m_PlayerItem;
    std::unique_ptr<PlaybackClock> m_Player;
    std::unique_ptr<MovieSound> m_Sound;
    bool m_IsSoundStarted = false;
    std::unique_ptr<MovieReader> m_Reader;
    ReaderStatus m_ReaderStatus = ReaderStatus::Unknown;
    std::shared_ptr<PixelBuffer> m_CMSampleBuffer;
    VideoSampling m_VideoSampling;
    MediaTime m_Duration;
    MediaTime m_CurTime;
    MediaTime m_CurFrameTimestamp;
    MediaTime m_LastFrameTimestamp;
    float m_VideoWidth = 0;
    float m_VideoHeight = 0;
    float m_AudioVolume = 1;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    bool m_HasReachedEnd = false;
};

// Prints "[category]Error: text" to standard output.
void ReportMediaError(const char* category, const std::string& text);
