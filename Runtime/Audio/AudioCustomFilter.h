// The script filter hook on the sound's side: the script behaviours of a game object whose OnAudioFilterRead runs
// filter, in the order they became active, the sound of every source on that game object. Main thread only; the
// filters themselves run on the output's thread.
#pragma once

#include "Audio/AudioMixer.h"

#include <memory>

class Behaviour;
class GameObject;

// Lets script behaviours reach the sound (Scripting/AudioFilterRead.h). The player connects it at start-up.
void InstallAudioCustomFilterHook();
void RemoveAudioCustomFilterHook();

// The filters of the game object's active script behaviours as one, or null when there are none.
std::shared_ptr<AudioVoiceFilter> GetAudioCustomFilterChain(const GameObject& gameObject);
