// The internal calls of VeltoEngine.QualitySettings.
#include "Bindings/InternalCallTable.h"
#include "Objects/Settings/QualitySettings.h"

namespace
{
// Tells scripts which quality level is current, as the index held by the loaded quality settings.
int QualitySettings_GetQualityLevel()
{
    const QualitySettings* settings = GetQualitySettings();
    // The raise must not return, because the next statement dereferences the pointer.
    if (settings == nullptr)
        RaiseVeltoException("No quality settings are loaded");
    return settings->GetCurrentIndex();
}

const InternalCallTable kQualitySettingsCalls("VeltoEngine.QualitySettings",
                                              {
                                                  INTERNAL_CALL("GetQualityLevel", QualitySettings_GetQualityLevel),
                                              });
} // namespace
