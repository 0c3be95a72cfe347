// One layer of the controller evaluation: the clips its state machine plays this frame, each sampled and written
// into a pose, blended into one layer result. Internal to the controller evaluation.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"

namespace strovan
{
struct LayerContext
{
    const AvatarConstant& avatar;
    const AvatarInput& input;
    AvatarMemory& memory;
    ControllerMemory& controllerMemory;
    AvatarWorkspace& workspace;
    ControllerWorkspace& controllerWorkspace;
    const ControllerConstant& controller;
    const ClipEntryTable& clips;
    const ClipWorkspaceTable& clipWorkspaces;
    bool human;
};

// The layer result lives on the evaluating thread's stack, so it holds plain pointers.
struct LayerResult
{
    HumanPose pose;
    SkeletonPose* skeletonPose = nullptr;
    xform dx;
    xform targetX;
    xform prevLeftFootX;
    xform prevRightFootX;
    float gravityWeight = 0.0f;
};

void EvaluateLayer(LayerContext& context, std::uint32_t layerIndex, LayerResult& result);

// How a layer's transform is laid over the accumulated one: interpolation, or composition with its weighted part.
xform LayerTransform(const xform& accumulated, const xform& layer, float weight, bool additive);
} // namespace strovan
