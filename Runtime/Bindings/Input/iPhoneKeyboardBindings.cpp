// The internal calls of VeltoEngine.iPhoneKeyboard, whose object keeps its native keyboard in the pointer field
// keyboardWrapper, found by name.
#include "Bindings/InternalCallTable.h"
#include "Core/Threads/Thread.h"
#include "Input/TextKeyboard.h"

#include <mono/metadata/object.h>

namespace
{
void iPhoneKeyboard_Destroy(MonoObject* self)
{
    if (self == nullptr)
        RaiseNullException();
    static MonoClassField* const s_Field =
        mono_class_get_field_from_name(mono_object_get_class(self), "keyboardWrapper");
    void* pointer = nullptr;
    mono_field_get_value(self, s_Field, &pointer);
    if (pointer == nullptr)
        return;
    void* none = nullptr;
    mono_field_set_value(self, s_Field, &none);
    // The finaliser calls this on the runtime's own thread; the keyboard is then freed on the main thread.
    auto* keyboard = static_cast<TextKeyboard*>(pointer);
    if (Thread::IsMainThread())
        delete keyboard;
    else
        TextKeyboard::DestroyLater(keyboard);
}

const InternalCallTable kiPhoneKeyboardCalls("VeltoEngine.iPhoneKeyboard",
                                             {
                                                 INTERNAL_CALL("Destroy", iPhoneKeyboard_Destroy),
                                             });
} // namespace
