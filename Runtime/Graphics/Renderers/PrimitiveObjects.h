// Ready-made game objects of the six built-in shapes. Main thread only.
#pragma once

class GameObject;
class Object;

// A root game object named after the shape (0 sphere, 1 capsule, 2 cylinder, 3 cube, 4 plane, 5 quad) with a mesh
// filter showing the shape's built-in mesh, the shape's collider when its class exists, and a mesh renderer with the
// default material. Null, and nothing made, for any other type.
GameObject* CreatePrimitive(int type);

// Resets the object and runs its loaded step again, so that it fits itself to what it is attached to.
void ResetAndAwakeObject(Object& object);
