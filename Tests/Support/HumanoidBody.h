// A body to look at for the humanoid the maker builds: its transform hierarchy, named as the avatar names its nodes,
// and a skinned mesh of boxes (pelvis, torso, neck, head, upper and lower limbs, hands, feet) each on one bone.
#pragma once

#include "Animation/Animator/Animator.h"
#include "Animation/Animator/HumanClipBuilder.h"
#include "Animation/Animator/HumanoidMaker.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"

#include <vector>

struct HumanoidBody
{
    GameObject* root = nullptr;
    // One per humanoid node, in node order; entry 0 is the root's own transform.
    std::vector<Transform*> transforms;
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
};

// The hierarchy at rest under a new game object named `name`, with a skinned body drawn with `materialID`.
HumanoidBody MakeHumanoidBody(const strovan::Humanoid& humanoid, const char* name, int materialID);
// Poses the transforms from a local skeleton pose of the humanoid (node 0, the root, is left alone).
void PoseHumanoidBody(const HumanoidBody& body, const strovan::SkeletonPose& local);

// One stride of a walk as muscle values at phase 0 to 1: legs and arms swing against each other, the knees bend.
void HumanoidWalkMuscles(float phase, float* muscles);
// A looping one-second walk clip of human curves: the body root moves `stride` along +z at `height`, the muscles
// follow HumanoidWalkMuscles.
strovan::build::ClipDesc HumanoidWalkClip(float stride, float height, strovan::build::ClipEncoding encoding);

// An avatar of the humanoid, a looping walk clip of `stride` a second at the rest pose's height and a one-state
// controller playing it (its layer asks for the IK message when `ikPass`), and an Animator on the body's root that
// plays them whether or not it is seen. Null when any of them could not be made.
// With `holdLayer`, the controller has a second layer of those settings playing a clip that keeps the body at its rest
// height with no motion of its own and holds each upper arm's front-back muscle at kHeldArm (the walk's is 0.9).
Animator* AddWalkAnimator(const HumanoidBody& body, const strovan::Humanoid& humanoid, bool ikPass, float stride,
                          const strovan::build::LayerDesc* holdLayer = nullptr);
inline constexpr float kHeldArm = 0.1f;
