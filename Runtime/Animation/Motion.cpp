/*
 * Stores nothing beyond the base class's fields, so the user list is not serialized and users have
 * to add themselves again after loading.
 */
#include "Animation/Motion.h"

#include "Objects/Messages/SendMessage.h"
#include "Objects/Transfer/Transfers.h"

template <class TransferFunction>
void Motion::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(Motion);

void Motion::NotifyObjectUsers(const MessageDefinition& message)
{
    SafeListIterator<Object> walk(m_ObjectUsers);
    while (Object* user = walk.Next())
        SendMessageToObject(*user, message);
}
