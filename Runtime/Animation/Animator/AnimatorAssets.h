// The two assets an Animator plays: an Avatar (a character's avatar constant with the name of each skeleton node's
// transform) and an AnimatorController (a controller constant with the clips its layers bind, in binding order).
// Both are made natively from descriptions (RuntimeBuilder.h) and have no stored form. Their users are told when
// they change. Main thread only; the constants are read-only and shared by every Animator's jobs.
#pragma once

#include "Animation/AnimationClip.h"
#include "Animation/Animator/RuntimeBuilder.h"
#include "Core/Containers/List.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"
#include "Objects/UserList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Avatar final : public NamedObject
{
    DECLARE_OBJECT_CLASS(Avatar, NamedObject)

public:
    explicit Avatar(MemoryLabel label) : Super(label), m_Users(*this) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // False, keeping the avatar as it was, when the description gives no valid constant.
    bool Build(const strovan::build::AvatarDesc& desc);
    // Takes a constant made elsewhere (a human avatar's maker), with the names of its node ids. False, keeping the
    // avatar as it was, when the constant's indices do not fit its skeletons.
    bool SetConstant(strovan::build::ConstantBlob blob, std::map<std::uint32_t, std::string> names);

    // Null when the avatar holds no usable constant.
    const strovan::AvatarConstant* GetConstant() const;
    // The transform name of a node id; empty when the id is unknown.
    const std::string& GetNodeName(std::uint32_t id) const;
    UserList& GetUsers() { return m_Users; }

protected:
    ~Avatar() override = default;

private:
    strovan::build::ConstantBlob m_Constant;
    std::map<std::uint32_t, std::string> m_Names;
    UserList m_Users;
};

class AnimatorController final : public NamedObject
{
    DECLARE_OBJECT_CLASS(AnimatorController, NamedObject)

public:
    explicit AnimatorController(MemoryLabel label) : Super(label), m_Users(*this) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // `clips` are the clips leaves name by position. False, keeping the controller, for an invalid description.
    bool Build(const strovan::build::ControllerDesc& desc, const std::vector<PPtr<AnimationClip>>& clips);

    virtual const strovan::ControllerConstant* GetConstant() const;
    // The clips in the order the layers, states and blend trees bind them.
    const std::vector<PPtr<AnimationClip>>& GetBoundClips() const { return m_BoundClips; }
    UserList& GetUsers() { return m_Users; }
    // Registers the controller with each of its clips, so that a changed clip reaches it.
    void RegisterWithClips();
    // Tells the users that the controller changed.
    void NotifyChanged();

protected:
    ~AnimatorController() override = default;

private:
    strovan::build::ConstantBlob m_Constant;
    std::vector<PPtr<AnimationClip>> m_BoundClips;
    std::vector<std::unique_ptr<ListNode<Object>>> m_ClipRegistrations;
    UserList m_Users;
};

void RegisterAnimatorClasses();
