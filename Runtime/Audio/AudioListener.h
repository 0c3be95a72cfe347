// The ears of the scene: the sources are heard through the enabled listener. It stores nothing beyond its switch; its
// volume is the manager's. Main thread only.
#pragma once

#include "Audio/AudioBehaviour.h"

class AudioListener final : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour)

public:
    using AudioBehaviour::AudioBehaviour;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The listener that was enabled last and is still enabled; null when none is.
    static AudioListener* GetActive();

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};
