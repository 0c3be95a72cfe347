// Builds a humanoid character in code: a skeleton of the human bones (root, hips, spine, chest, neck, head, both
// arms from the shoulder to the hand and both legs from the hip to the toes) standing in a T pose, its bone axes,
// its human constant and its avatar constant, with the name of every node. The character faces +z with its right
// side towards +x and its feet at y = 0. Everything is made through the caller's allocator and lives as long as the
// allocator keeps it; the records refer to each other by offset only.
#pragma once

#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Strovan/AvatarConstant.h"
#include "Animation/Strovan/Human.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace strovan
{
struct HumanoidNode
{
    // The transform's name, and its path from the character ("" for the character itself); the id is the path's.
    std::string name;
    std::string path;
    std::uint32_t id = 0;
    std::int32_t parent = -1;
};

struct Humanoid
{
    AvatarConstant* avatar = nullptr;
    Human* human = nullptr;
    // One per skeleton node, in node order; node 0 is the character's own transform.
    std::vector<HumanoidNode> nodes;
};

// `height` scales the whole body (1.8 is a grown person); the hips stand at about 0.55 of it.
Humanoid MakeHumanoid(memory::Allocator& allocator, float height = 1.8f);
// The humanoid in a block of its own, with the transform name of each node id, as an avatar asset keeps it.
struct HumanoidBlob
{
    build::ConstantBlob constant;
    std::map<std::uint32_t, std::string> names;
};
HumanoidBlob MakeHumanoidBlob(float height = 1.8f);

// The node of a human bone in the humanoid's skeleton, -1 when it has none.
std::int32_t HumanoidNodeOf(const Humanoid& humanoid, int bone);
} // namespace strovan
