/*
 * Builds the constants that animators play and tells the users of an asset when it changes. Each
 * build makes and checks its new data before replacing the old, so a failed one leaves the asset
 * as it was. A changed clip reaches its controllers through the registrations made here; they pass
 * the news on, and the animators then release their runtime.
 */
#include "Animation/Animator/AnimatorAssets.h"

#include "Animation/Animator/Animator.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/Transfers.h"

// Neither the constant nor the names are transferred; they come from Build or SetConstant.
template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(Avatar);

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(AnimatorController);

bool Avatar::Build(const strovan::build::AvatarDesc& desc)
{
    auto blob = strovan::build::ConstantBlob::Make<strovan::AvatarConstant>(
        [&](strovan::memory::Allocator& allocator) { return strovan::build::BuildAvatarConstant(allocator, desc); });
    if (blob.Get<strovan::AvatarConstant>() == nullptr)
        return false;
    std::map<std::uint32_t, std::string> names;
    for (const strovan::build::SkeletonNodeDesc& node : desc.nodes)
    {
        // The id is made from the full path, but the stored name is the last part only:
        // "Hips/Spine/Chest" gives "Chest". A path without a slash is its own name.
        const std::size_t slash = node.path.rfind('/');
        names[strovan::build::PathId(node.path)] = slash == std::string::npos ? node.path : node.path.substr(slash + 1);
    }
    return SetConstant(std::move(blob), std::move(names));
}

bool Avatar::SetConstant(strovan::build::ConstantBlob blob, std::map<std::uint32_t, std::string> names)
{
    const strovan::AvatarConstant* constant = blob.Get<strovan::AvatarConstant>();
    if (constant == nullptr || !strovan::ValidateAvatarConstant(*constant))
        return false;
    m_Constant = std::move(blob);
    m_Names = std::move(names);
    // Sent last, so that a user that binds again during the message finds the new constant and
    // names.
    m_Users.SendMessageToUsers(Messages::kOnDidModifyAvatar);
    return true;
}

const strovan::AvatarConstant* Avatar::GetConstant() const
{
    const strovan::AvatarConstant* constant = m_Constant.Get<strovan::AvatarConstant>();
    // An avatar without nodes is reported as null, so callers need only test the pointer.
    return constant != nullptr && strovan::AvatarNodeCount(*constant) != 0 ? constant : nullptr;
}

const std::string& Avatar::GetNodeName(std::uint32_t id) const
{
    // Static, so that the returned reference stays valid for an unknown id. A reference to a found
    // name lasts only until the names are replaced.
    static const std::string kNone;
    const auto found = m_Names.find(id);
    return found != m_Names.end() ? found->second : kNone;
}

bool AnimatorController::Build(const strovan::build::ControllerDesc& desc,
                               const std::vector<PPtr<AnimationClip>>& clips)
{
    auto blob =
        strovan::build::ConstantBlob::Make<strovan::ControllerConstant>([&](strovan::memory::Allocator& allocator) {
            return strovan::build::BuildControllerConstant(allocator, desc);
        });
    if (blob.Get<strovan::ControllerConstant>() == nullptr)
        return false;
    // A position outside `clips` still takes a slot, with a null reference, because later clips
    // are found by their place in the order. Order 1, -1, 0 with clips A and B gives B, null, A.
    std::vector<PPtr<AnimationClip>> bound;
    for (const std::int32_t position : strovan::build::ControllerClipOrder(desc))
        bound.push_back(position >= 0 && static_cast<std::size_t>(position) < clips.size()
                            ? clips[static_cast<std::size_t>(position)]
                            : PPtr<AnimationClip>());
    m_Constant = std::move(blob);
    m_BoundClips = std::move(bound);
    // Needs the new m_BoundClips in place, since it registers with exactly those.
    RegisterWithClips();
    NotifyChanged();
    return true;
}

const strovan::ControllerConstant* AnimatorController::GetConstant() const
{
    return m_Constant.Get<strovan::ControllerConstant>();
}

void AnimatorController::RegisterWithClips()
{
    // Drops the registrations of the former clips before making new ones.
    m_ClipRegistrations.clear();
    m_ClipRegistrations.reserve(m_BoundClips.size());
    for (const PPtr<AnimationClip>& reference : m_BoundClips)
    {
        if (AnimationClip* clip = reference.Get())
        {
            // Each node is allocated on its own because the clip is given a reference to it, so
            // its address must not change. A clip bound in two slots gets two nodes.
            m_ClipRegistrations.push_back(std::make_unique<ListNode<Object>>(this));
            clip->AddObjectUser(*m_ClipRegistrations.back());
        }
    }
}

void AnimatorController::NotifyChanged()
{
    m_Users.SendMessageToUsers(Messages::kOnDidModifyAnimatorController);
}

void RegisterAnimatorClasses()
{
    RegisterObjectClass<Avatar>();
    RegisterObjectClass<AnimatorController>({.initialize = [] {
        // Links clips to animators: a modified clip makes the controller report itself as
        // modified.
        GetMessageHandler().RegisterReceiver(AnimatorController::kClassID, Messages::kOnDidModifyMotion,
                                             [](Object& self, MessageID, const MessageArgument&) {
                                                 static_cast<AnimatorController&>(self).NotifyChanged();
                                             });
    }});
    RegisterObjectClass<Animator>({.initialize = Animator::InitializeClass, .cleanUp = Animator::CleanupClass});
}
