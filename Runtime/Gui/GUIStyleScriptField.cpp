/*
 * Makes managed GUIStyle and RectOffset fields storable by pairing each class name and pointer
 * field with transfer functions made from one template. Describing, reading, writing and remapping
 * a style all run the same record Transfer, so the described layout and the stored bytes stay in
 * step.
 */
#include "Gui/GUIStyleScriptField.h"

#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIStyle.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/NativeScriptFields.h"
#include "Text/Font.h"

namespace
{
template <class Record, class TransferFunction>
void TransferRecord(TransferFunction& transfer, void* record, const char* name)
{
    // The cast is unchecked: each registration must name the same record type in its transfer
    // functions and in makeScratch.
    Record& value = *static_cast<Record*>(record);
    // With a name the record becomes a named child marked as a script field; without one its
    // members go straight into the current level.
    if (name != nullptr)
        transfer.Transfer(value, name, kMetaScriptField);
    else
        value.Transfer(transfer);
}
} // namespace

void RegisterGUIStyleScriptField()
{
    RegisterNativeScriptFieldType({.nameSpace = "VeltoEngine",
                                   .className = "GUIStyle",
                                   .pointerField = kGUIStylePointerField,
                                   .describe = TransferRecord<GUIStyle, TypeTreeTransfer>,
                                   .read = TransferRecord<GUIStyle, BinaryReadTransfer>,
                                   .write = TransferRecord<GUIStyle, BinaryWriteTransfer>,
                                   .remap = TransferRecord<GUIStyle, IDRemapTransfer>,
                                   .makeScratch = [] { return std::shared_ptr<void>(std::make_shared<GUIStyle>()); }});
    // Offsets hold no references: a remap only makes the field's object.
    RegisterNativeScriptFieldType(
        {.nameSpace = "VeltoEngine",
         .className = "RectOffset",
         .pointerField = kRectOffsetPointerField,
         .describe = TransferRecord<RectOffset, TypeTreeTransfer>,
         .read = TransferRecord<RectOffset, BinaryReadTransfer>,
         .write = TransferRecord<RectOffset, BinaryWriteTransfer>,
         .makeScratch = [] { return std::shared_ptr<void>(std::make_shared<RectOffset>()); }});
}
