/*
 * Remembers the listener added last by its instance id, not by pointer, and looks the object up at
 * each GetActive.
 */
#include "Audio/AudioListener.h"

#include "Objects/Transfer/Transfers.h"

namespace
{
InstanceID s_ActiveListener = kNoInstanceID;
}

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
INSTANTIATE_OBJECT_TRANSFER(AudioListener);

AudioListener* AudioListener::GetActive()
{
    return ObjectCast<AudioListener>(FindObjectInMemory(s_ActiveListener));
}

void AudioListener::AddToManager()
{
    s_ActiveListener = GetInstanceID();
}

void AudioListener::RemoveFromManager()
{
    // Removing an older listener leaves the newer one active.
    if (s_ActiveListener == GetInstanceID())
        s_ActiveListener = kNoInstanceID;
}
