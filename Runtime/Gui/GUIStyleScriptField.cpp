#include "Gui/GUIStyleScriptField.h"

#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIStyle.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/NativeScriptFields.h"
#include "Text/Font.h"

namespace
{
template <class TransferFunction>
void TransferStyle(TransferFunction& transfer, void* record, const char* name)
{
    GUIStyle& style = *static_cast<GUIStyle*>(record);
    if (name != nullptr)
        transfer.Transfer(style, name, kMetaScriptField);
    else
        style.Transfer(transfer);
}
} // namespace

void RegisterGUIStyleScriptField()
{
    RegisterNativeScriptFieldType({.nameSpace = "VeltoEngine",
                                   .className = "GUIStyle",
                                   .pointerField = kGUIStylePointerField,
                                   .describe = TransferStyle<TypeTreeTransfer>,
                                   .read = TransferStyle<BinaryReadTransfer>,
                                   .write = TransferStyle<BinaryWriteTransfer>,
                                   .remap = TransferStyle<IDRemapTransfer>,
                                   .makeScratch = [] { return std::shared_ptr<void>(std::make_shared<GUIStyle>()); }});
}
