// What a collision object of the simulation belongs to: a rigidbody's body, or one collider's own object (a static
// collider or a trigger). Each collision object's user pointer is its owner.
#pragma once

class Collider;
class Rigidbody;

struct KitOwner
{
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
};
