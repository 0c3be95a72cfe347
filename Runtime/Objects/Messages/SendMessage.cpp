#include "Objects/Messages/SendMessage.h"

#include "Objects/GameObject.h"
#include "Objects/Messages/MessageHandler.h"

namespace
{
GameObject* FindActiveGameObject(InstanceID instanceID)
{
    GameObject* gameObject = PPtr<GameObject>(instanceID).GetIfLoaded();
    return gameObject && gameObject->IsActive() ? gameObject : nullptr;
}
} // namespace

void SendMessageToObject(Object& object, const MessageDefinition& message, const MessageArgument& argument)
{
    GetMessageHandler().Deliver(object, message.GetID(), argument);
}

void SendMessageToAllActiveGameObjects(const MessageDefinition& message, const MessageArgument& argument)
{
    std::vector<InstanceID> instanceIDs;
    FindObjectIDsOfClass(ClassID::GameObject, &instanceIDs, true);
    std::erase_if(instanceIDs, [](InstanceID instanceID) { return !FindActiveGameObject(instanceID); });

    for (const InstanceID instanceID : instanceIDs)
    {
        if (GameObject* gameObject = FindActiveGameObject(instanceID))
            gameObject->SendMessageToComponents(message, argument);
    }
}
