/*
 * Queues the audio classes for registration, with the abstract AudioBehaviour ahead of the source
 * and listener built on it.
 */
#include "Audio/AudioClasses.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioSource.h"

void RegisterAudioClasses()
{
    RegisterObjectClass<AudioManager>();
    RegisterObjectClass<AudioClip>();
    RegisterObjectClass<AudioBehaviour>();
    RegisterObjectClass<AudioSource>();
    RegisterObjectClass<AudioListener>();
}
