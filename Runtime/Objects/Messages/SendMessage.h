// Sends a message to one object or to the whole scene; GameObject::SendMessageToComponents sends to one game
// object. Receivers may create and destroy objects. Main thread only.
#pragma once

#include "Objects/Messages/MessageDefinition.h"

void SendMessageToObject(Object& object, const MessageDefinition& message, const MessageArgument& argument = {});

// Goes, by ascending instance ID, to the game objects that are active now and still are when their turn comes.
void SendMessageToAllActiveGameObjects(const MessageDefinition& message, const MessageArgument& argument = {});
