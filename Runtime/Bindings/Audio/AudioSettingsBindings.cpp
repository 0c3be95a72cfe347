// The internal calls of VeltoEngine.AudioSettings.
#include "Audio/AudioManager.h"
#include "Bindings/InternalCallTable.h"

namespace
{
// Reads the output rate from the audio manager, or falls back to the constant
// AudioManager::kOutputRate while there is none, so a script that asks without a manager gets a
// rate rather than an exception.
int AudioSettings_get_outputSampleRate()
{
    const AudioManager* audio = GetAudioManager();
    return audio != nullptr ? audio->GetOutputSampleRate() : AudioManager::kOutputRate;
}

const InternalCallTable kAudioSettingsCalls("VeltoEngine.AudioSettings",
                                            {
                                                INTERNAL_CALL("get_outputSampleRate",
                                                              AudioSettings_get_outputSampleRate),
                                            });
} // namespace
