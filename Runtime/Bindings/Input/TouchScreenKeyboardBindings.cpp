// The internal calls of VeltoEngine.TouchScreenKeyboard. The managed object keeps its native keyboard in a pointer
// field found by name, since the runtime may order fields as it likes.
#include "Bindings/InternalCallTable.h"
#include "Core/Threads/Thread.h"
#include "Input/TextKeyboard.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingTypes.h"

#include <mono/metadata/object.h>

#include <cstdint>

namespace
{
// The managed caller passes a pointer to this block, so the order and the 32-bit width of the
// fields are a shared layout: five fields, 20 bytes. The flags stay integers here and become bool
// only in the constructor helper.
struct KeyboardArguments
{
    std::uint32_t keyboardType;
    std::uint32_t autocorrection;
    std::uint32_t multiline;
    std::uint32_t secure;
    std::uint32_t alert;
};

// The field is looked up once, from the class of the first object to arrive, and the static keeps
// it for later calls. C++ makes that first initialisation run once even if the finaliser's thread
// and another thread arrive together.
MonoClassField* GetPointerField(MonoObject* self)
{
    static MonoClassField* s_Field = mono_class_get_field_from_name(mono_object_get_class(self), "keyboardWrapper");
    return s_Field;
}

// Raises for a null object, but returns null for an object whose keyboard was destroyed. Callers
// must handle that null.
TextKeyboard* GetKeyboard(MonoObject* self)
{
    if (self == nullptr)
        RaiseNullException();
    void* pointer = nullptr;
    mono_field_get_value(self, GetPointerField(self), &pointer);
    return static_cast<TextKeyboard*>(pointer);
}

void SetKeyboard(MonoObject* self, TextKeyboard* keyboard)
{
    // For a pointer-sized value field, Mono expects the address of the value and not the value
    // itself, hence the local variable and &pointer.
    void* pointer = keyboard;
    mono_field_set_value(self, GetPointerField(self), &pointer);
}

void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, KeyboardArguments* arguments, MonoString* text,
                                                   MonoString* placeholder)
{
    // SetKeyboard does not test self, so the test must happen here, before a keyboard is created.
    if (self == nullptr || arguments == nullptr)
        RaiseNullException();
    // Any nonzero flag counts as true, so 2 turns an option on just as 1 does.
    const TextKeyboardOptions options{
        .keyboardType = static_cast<int>(arguments->keyboardType),
        .autocorrection = arguments->autocorrection != 0,
        .multiline = arguments->multiline != 0,
        .secure = arguments->secure != 0,
        .alert = arguments->alert != 0,
    };
    // The placeholder is fixed at creation, while the initial text is handed over by Show. The
    // pointer is stored in the managed object before Show runs, and from then on Destroy is what
    // releases the keyboard.
    TextKeyboard* keyboard = TextKeyboard::Create(ScriptingStringToStdString(placeholder), options);
    SetKeyboard(self, keyboard);
    keyboard->Show(ScriptingStringToStdString(text));
}

// The finaliser calls this on the runtime's own thread; the keyboard is then freed on the main thread.
void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    TextKeyboard* keyboard = GetKeyboard(self);
    if (keyboard == nullptr)
        return;
    // The field is cleared before the keyboard is released, so a second Destroy, such as the
    // finaliser's after an explicit one, finds null and returns without freeing twice.
    SetKeyboard(self, nullptr);
    if (Thread::IsMainThread())
        delete keyboard;
    else
        TextKeyboard::DestroyLater(keyboard);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    const TextKeyboard* keyboard = GetKeyboard(self);
    // After Destroy the text reads as an empty string, and the setters below do nothing.
    return ScriptingStringNew(keyboard != nullptr ? keyboard->GetText() : std::string());
}

void TouchScreenKeyboard_set_text(MonoObject* self, MonoString* text)
{
    if (TextKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetText(ScriptingStringToStdString(text));
}

void TouchScreenKeyboard_set_active(MonoObject* self, bool isActive)
{
    if (TextKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetActive(isActive);
}

bool TouchScreenKeyboard_get_done(MonoObject* self)
{
    const TextKeyboard* keyboard = GetKeyboard(self);
    // A destroyed keyboard answers false, so code that waits for done will not see it become true
    // after Destroy.
    return keyboard != nullptr && keyboard->IsDone();
}

const InternalCallTable kTouchScreenKeyboardCalls("VeltoEngine.TouchScreenKeyboard",
                                                  {
                                                      INTERNAL_CALL("TouchScreenKeyboard_InternalConstructorHelper",
                                                                    TouchScreenKeyboard_InternalConstructorHelper),
                                                      INTERNAL_CALL("Destroy", TouchScreenKeyboard_Destroy),
                                                      INTERNAL_CALL("get_text", TouchScreenKeyboard_get_text),
                                                      INTERNAL_CALL("set_text", TouchScreenKeyboard_set_text),
                                                      INTERNAL_CALL("set_active", TouchScreenKeyboard_set_active),
                                                      INTERNAL_CALL("get_done", TouchScreenKeyboard_get_done),
                                                  });
} // namespace
