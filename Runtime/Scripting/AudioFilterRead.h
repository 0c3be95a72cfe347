// The script filter hook: a behaviour whose script has OnAudioFilterRead(float[] data, int channels) filters the
// sound of the sources on its game object while it is enabled and active. The sound layer installs the hook that
// hears of such behaviours; without one they are not called. Main thread, but for AudioFilterReadCall::Call.
#pragma once

#include <cstdint>
#include <map>
#include <span>

class Behaviour;

// Told when a script behaviour with the method becomes enabled and active (true) and when it stops being so (false).
using AudioCustomFilterHook = void (*)(Behaviour& behaviour, bool active);
void SetAudioCustomFilterHook(AudioCustomFilterHook hook);
AudioCustomFilterHook GetAudioCustomFilterHook();

// One behaviour's OnAudioFilterRead, callable from the sound's thread. It holds the script instance, not the
// behaviour, so it may outlive the behaviour: made and destroyed on the main thread. The script sees a block in
// pieces of a power of two frames, at most `maxFrames`, each in a managed array made with the call, so a block of
// `channels` channels makes nothing on the sound's thread.
class AudioFilterReadCall
{
public:
    // `behaviour` is a script behaviour (MonoBehaviour).
    AudioFilterReadCall(Behaviour& behaviour, int channels, int maxFrames);
    ~AudioFilterReadCall();

    AudioFilterReadCall(const AudioFilterReadCall&) = delete;
    AudioFilterReadCall& operator=(const AudioFilterReadCall&) = delete;

    // One thread at a time, which stays attached to the runtime from its first call on. Passes the interleaved
    // samples through the script; when it throws or cannot run, they become silence and the answer is false.
    bool Call(std::span<float> samples, int channels);

private:
    bool CallPiece(std::span<float> samples, int channels);

    // The runtime's method and domain.
    std::uint32_t m_Instance = 0;
    void* m_Method = nullptr;
    void* m_Domain = nullptr;
    int m_BehaviourID = 0;
    std::size_t m_MaxFrames = 1;
    std::map<std::size_t, std::uint32_t> m_Arrays;
    bool m_HasToldOfAttachment = false;
};
