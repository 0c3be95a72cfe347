/*
 * Registers the animation classes with the object model and maps field names found in stored data
 * to the ones the classes transfer.
 */
#include "Animation/AnimationClasses.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationManager.h"
#include "Animation/Animator/AnimatorAssets.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/TransferNameConversions.h"

void RegisterAnimationClasses()
{
    RegisterObjectClass<Motion>();
    RegisterObjectClass<AnimationClip>();
    RegisterObjectClass<Animation>({.initialize = Animation::InitializeClass});
    RegisterObjectClass<AnimationManager>();
    RegisterAnimatorClasses();
    TransferNameConversions& conversions = TransferNameConversions::Get();
    // The second argument is the stored name and the third the current one: m_Compressed is what
    // AnimationClip::Transfer reads.
    conversions.RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    conversions.RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    conversions.RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}
