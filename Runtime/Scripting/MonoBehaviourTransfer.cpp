// The stored form of a script behaviour: its Behaviour fields, its script and its own name, then the fields of its
// managed instance. A behaviour without an instance stores only the first three, and its read ends there.
#include "Objects/Transfer/Transfers.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptFieldTransfer.h"
#include "Scripting/ThreadAttachment.h"

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    const ScopedThreadAttach attach(mono_get_root_domain());
    Super::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kMetaHidden);

    if constexpr (TransferFunction::IsReading())
    {
        // The fields land in the instance of the script just read.
        SetScript(script);
    }
    else if constexpr (TransferFunction::IsRemapping())
    {
        if (transfer.WritesBack())
            SetScript(script);
    }
    if (MonoObject* instance = GetInstance())
        TransferScriptFields(transfer, instance, GetClass());
}

INSTANTIATE_OBJECT_TRANSFER(MonoBehaviour);
