// Runs one transfer over a live object: to describe it, to keep its state in memory, or to give
// that state to another object. Failures are logged. Call these on the thread that owns the object.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Transfer/TransferFwd.h"

#include <span>

class Object;

// Replaces `out` with the description of the object's fields.
void BuildTypeTree(Object& object, TypeTree& out, TransferFlags flags);

// Replaces the buffer's contents with the object's stored form. False when that failed.
bool WriteObjectToBuffer(Object& object, dynamic_array<std::uint8_t>& buffer, TransferFlags flags);

// Running out of data is an error and answers false; leaving some unread is not.
bool ReadObjectFromBuffer(Object& object, std::span<const std::uint8_t> buffer, TransferFlags flags);

// Gives `destination` the stored fields of `source` and calls its OnLoaded. A component keeps its
// own game object. Objects of different classes or layouts are refused and left untouched.
void CopySerializedState(Object& source, Object& destination);
