// Every Animator that can play, in two lists: those stepped once a frame after the scripts' Update and those that
// animate physics, stepped in every fixed step. The player loop runs two passes over each list; a pass evaluates
// its Animators as one job group per step and does everything that touches other objects on the main thread.
#pragma once

#include <cstddef>
#include <vector>

class Animator;

struct AnimatorRegistry
{
    std::vector<Animator*> update;
    std::vector<Animator*> fixedUpdate;
};

// Null before the Animator class is set up.
AnimatorRegistry* GetAnimatorRegistry();

namespace AnimatorPasses
{
void UpdateFixedPass1();
void UpdateFixedPass2();
void UpdatePass1();
void UpdatePass2();
// Both phases, or one of them, over a set of Animators.
void UpdateAnimators(Animator* const* animators, std::size_t count, float deltaTime, bool firstPhase, bool secondPhase);
} // namespace AnimatorPasses
