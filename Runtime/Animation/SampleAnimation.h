// Poses a game object's hierarchy at one time of one clip, with no animation component, state or blending: every
// curve with two keys or more is bound below the object and its clamped value written. Main thread only.
#pragma once

class AnimationClip;
class GameObject;

// `wrapMode` is a script wrap mode: 1 and 8 clamp to the clip's range, 2 repeats, 4 ping-pongs, others leave the time.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
