/*
 * Walks the fields of a managed class through the Mono embedding API and passes the selected ones
 * to a transfer object that writes, reads, remaps or describes them. TransferScriptFields builds
 * the root walk; TransferClassFields goes through the base classes first, then sends the selected
 * fields to TransferField, which picks a helper by the Mono type kind. Nested script objects
 * re-enter TransferClassFields with a child walk one level deeper. The order of the calls is the
 * layout of the data, so what is stored or skipped has to follow from the classes, not from the
 * values found in the instance. A walk without an instance makes its calls with default values.
 */
#include "Scripting/ScriptFieldTransfer.h"

#include "Core/Log/Log.h"
#include "Core/Math/AABB.h"
#include "Core/Math/AnimationCurve.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Gradient.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector3f.h"
#include "Core/Math/Vector4f.h"
#include "Core/Text/Utf8.h"
#include "Objects/BitField.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/MonoManager.h"
#include "Scripting/NativeScriptFields.h"
#include "Scripting/ScriptFieldWalk.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingObjectConstruction.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/attrdefs.h>

#include <string>

namespace
{

// A reference as it is transferred: an instance ID, 0 for null.
struct ScriptReference
{
    std::int32_t instanceID = 0;

    // The generic name; for a field, TransferReference passes one that contains the declared
    // class.
    static constexpr const char* GetTypeString() { return "PPtr<$>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

// `klass` must be the class that declares `field`. The walk meets this, because it lists the
// fields of walk.klass itself. An attribute class that was not found counts as not present.
bool FieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attribute)
{
    if (attribute == nullptr)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(klass, field);
    if (attributes == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attribute);
    // The attribute info is the caller's to free, and it must outlive the query above.
    mono_custom_attrs_free(attributes);
    return has;
}

bool IsFieldSelected(const ScriptFieldWalk& walk, MonoClassField* field)
{
    const std::uint32_t flags = mono_field_get_flags(field);
    // These are left out whatever their access or attributes: static fields, readonly fields and
    // those marked NonSerialized.
    if ((flags & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED)) != 0)
        return false;
    const std::uint32_t access = flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK;
    // The access is a number, not a set of flags: private is 1, assembly 3, family 4,
    // family-or-assembly 5, public 6. The low bit catches 1, 3 and 5, and the comparison adds 4.
    // Public gives 6 & 1 == 0 and is not hidden.
    const bool isHidden = (access & 1) != 0 || access == MONO_FIELD_ATTR_FAMILY;
    // The attribute lookup comes last, so it is made just for hidden fields of a class that does
    // not store its private ones.
    return !isHidden || walk.serializePrivate ||
           FieldHasAttribute(walk.klass, field, walk.common.GetClass(CommonSlot::SerializeField));
}

// Known at compile time, so the stores into the managed object are compiled for reading transfers
// alone. TransferReference has its own rule, since remapping may store too.
template <class TransferFunction>
constexpr bool kWritesFields = TransferFunction::IsReading();

// A value that lies in the field in the managed object's memory layout.
template <class Value, class TransferFunction>
void TransferFieldValue(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field,
                        std::string_view typeName, TransferMetaFlags metaFlags, bool alignAfter)
{
    // Mono copies the raw bytes of the field into this local, so Value must have the size of the
    // field. It keeps its zero value when there is no instance.
    Value value{};
    if (walk.instance != nullptr)
        mono_field_get_value(walk.instance, field, &value);
    transfer.TransferWithTypeName(value, mono_field_get_name(field), typeName, metaFlags);
    // Asked for with the one-byte values; the wider ones go without. It must happen in the same
    // places in all transfers, or the fields that follow would be read from the wrong offset.
    if (alignAfter)
        transfer.Align();
    if constexpr (kWritesFields<TransferFunction>)
    {
        // Without an instance the value has still been taken from the data, so the next field
        // starts at the right place.
        if (walk.instance != nullptr)
            mono_field_set_value(walk.instance, field, &value);
    }
}

template <class Value, class TransferFunction>
void TransferNativeValue(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field,
                         TransferMetaFlags metaFlags = kMetaScriptField)
{
    // The managed types are laid out as the native ones; a build where one is not keeps them out.
    MonoClass* klass = mono_class_from_mono_type(mono_field_get_type(field));
    // If the managed type took 16 bytes and Value 12, Mono would write four bytes past the local.
    // The test depends on the classes alone, so all transfers skip the same fields.
    if (mono_class_value_size(klass, nullptr) != static_cast<std::int32_t>(sizeof(Value)))
        return;
    TransferFieldValue<Value>(transfer, walk, field, Value::GetTypeString(), metaFlags, false);
}

// The managed string of stored text; text that is not UTF-8 gives the empty string.
MonoString* NewStringOfStoredText(std::string_view utf8)
{
    dynamic_array<std::uint16_t> units;
    // Drops whatever a failed conversion left behind, so that no partial text reaches the field.
    if (!Utf8ToUtf16Array(utf8, units))
        units.clear();
    return ScriptingStringFromUtf16({reinterpret_cast<const char16_t*>(units.data()), units.size()});
}

template <class TransferFunction>
void TransferString(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field)
{
    std::string text;
    MonoString* value = nullptr;
    if (walk.instance != nullptr)
        mono_field_get_value(walk.instance, field, &value);
    // Other transfers overwrite the text or need just its name and type, so the conversion is made
    // for writing alone.
    if constexpr (TransferFunction::IsWriting())
        text = ScriptingStringToStdString(value);
    transfer.Transfer(text, mono_field_get_name(field), kMetaScriptField);
    if constexpr (kWritesFields<TransferFunction>)
    {
        // For a reference field Mono takes the object pointer itself, not the address of a
        // variable holding it as with the value types above.
        if (walk.instance != nullptr)
            mono_field_set_value(walk.instance, field, NewStringOfStoredText(text));
    }
}

void ReportUnsupportedEnum(MonoClassField* field)
{
    LogError(std::string("Unsupported enum type: ") + mono_field_get_name(field));
}

// Answers whether the value was one that the walk stores.
template <class TransferFunction>
bool TransferByteOrInt(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field, int kind)
{
    // Plain fields and enums share this, so an enum is stored exactly like a field of its base
    // type.
    if (kind == MONO_TYPE_U1)
        TransferFieldValue<std::uint8_t>(transfer, walk, field, "UInt8", kMetaScriptField, true);
    else if (kind == MONO_TYPE_I4)
        TransferFieldValue<std::int32_t>(transfer, walk, field, "int", kMetaScriptField, false);
    else
        return false;
    return true;
}

template <class TransferFunction>
void TransferValueType(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field, MonoClass* klass)
{
    if (mono_class_is_enum(klass))
    {
        // An enum based on byte goes as UInt8 and one based on int as int. Any other base, such as
        // short or long, is logged and stores nothing, and the walk goes on with the next field.
        if (!TransferByteOrInt(transfer, walk, field, mono_type_get_type(mono_class_enum_basetype(klass))))
            ReportUnsupportedEnum(field);
        return;
    }
    const CommonScriptingClasses& common = walk.common;
    // Compares class pointers, so a struct matches by identity and not by name. A struct that
    // matches none of the slots below stores nothing and is not logged.
    const auto is = [&](CommonSlot slot) { return klass == common.GetClass(slot); };
    if (is(CommonSlot::Vector2))
        TransferNativeValue<Vector2f>(transfer, walk, field, kMetaScriptField | kMetaCompactValue);
    else if (is(CommonSlot::Vector3))
        TransferNativeValue<Vector3f>(transfer, walk, field, kMetaScriptField | kMetaCompactValue);
    else if (is(CommonSlot::Vector4))
        TransferNativeValue<Vector4f>(transfer, walk, field);
    else if (is(CommonSlot::Rect))
        TransferNativeValue<Rectf>(transfer, walk, field);
    else if (is(CommonSlot::Quaternion))
        TransferNativeValue<Quaternionf>(transfer, walk, field);
    else if (is(CommonSlot::Matrix4x4))
        TransferNativeValue<Matrix4x4f>(transfer, walk, field);
    else if (is(CommonSlot::Bounds))
        TransferNativeValue<AABB>(transfer, walk, field);
    else if (is(CommonSlot::Color))
        TransferNativeValue<ColorRGBAf>(transfer, walk, field);
    else if (is(CommonSlot::Color32))
        TransferNativeValue<ColorRGBA>(transfer, walk, field);
    else if (is(CommonSlot::LayerMask))
        TransferNativeValue<BitField>(transfer, walk, field);
}

template <class TransferFunction>
void TransferReference(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field, MonoClass* klass)
{
    ScriptReference reference;
    MonoObject* value = nullptr;
    if (walk.instance != nullptr)
        mono_field_get_value(walk.instance, field, &value);
    reference.instanceID = GetInstanceIDFromWrapper(value);

    // The declared class of the field is used, not that of the object in it: a field of class Foo
    // gives PPtr<$Foo> even when it holds a derived object. The name is therefore the same for
    // every instance.
    const std::string typeName = std::string("PPtr<$") + mono_class_get_name(klass) + ">";
    transfer.TransferWithTypeName(reference, mono_field_get_name(field), typeName, kMetaScriptField);

    bool storesResult = TransferFunction::IsReading();
    // Whether a remapping pass changes the fields is known at run time. The constexpr test keeps
    // WritesBack from being required of the other transfers.
    if constexpr (TransferFunction::IsRemapping())
        storesResult = transfer.WritesBack();
    if (storesResult && walk.instance != nullptr)
    {
        const bool onLoadingThread = transfer.HasFlag(kTransferOnLoadingThread);
        // An ID that resolves to nothing, or to an object of an unrelated class, sets the field to
        // null instead of leaving its old value.
        mono_field_set_value(walk.instance, field,
                             ResolveScriptReference(reference.instanceID, klass, onLoadingThread));
    }
}

// The field's object, made and stored when it is null; null without an instance.
MonoObject* GetOrCreateFieldObject(MonoClass* klass, MonoClassField* field, MonoObject* instance)
{
    if (instance == nullptr)
        return nullptr;
    MonoObject* value = nullptr;
    mono_field_get_value(instance, field, &value);
    if (value == nullptr)
    {
        value = NewConstructedObject(klass, 0);
        // Stored at once, so that the instance keeps the new object alive and what is read into it
        // later is seen through the field.
        mono_field_set_value(instance, field, value);
    }
    return value;
}

template <class Native, class TransferFunction>
void TransferNativeObjectField(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field,
                               MonoClass* klass, const char* pointerField)
{
    MonoObject* object = GetOrCreateFieldObject(klass, field, walk.instance);
    // Remapping stops here, but after the line above, so a null field has been filled in this pass
    // as well.
    if constexpr (TransferFunction::IsRemapping())
        return;
    auto* native = static_cast<Native*>(GetNativePointerOfField(object, pointerField));
    // Without an object the default value is described, and what is read goes nowhere.
    Native scratch;
    // Reading fills the native object in place, so the managed field needs no store afterwards.
    transfer.Transfer(native != nullptr ? *native : scratch, mono_field_get_name(field), kMetaScriptField);
}

template <class TransferFunction>
void TransferNestedObject(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field,
                          MonoClass* klass)
{
    // Without an instance a temporary object stands in. mono_object_new runs no constructor, so
    // its fields start as zero, and the levels below it do have an instance to work on.
    MonoObject* child = walk.instance != nullptr ? GetOrCreateFieldObject(klass, field, walk.instance)
                                                 : mono_object_new(mono_domain_get(), klass);
    // Whether private fields are stored is asked of the nested class itself, not inherited from
    // the class that holds it.
    const ScriptFieldWalk childWalk{child, klass, HasSerializePrivateVariables(klass, walk.common), walk.common,
                                    walk.depth + 1};
    if constexpr (TransferFunction::IsDescribing())
    {
        // The description needs a named node around the nested fields; BeginField and EndField
        // must stay paired.
        transfer.BeginField(mono_field_get_name(field), mono_class_get_name(klass), nullptr, kMetaScriptField);
        TransferClassFields(transfer, childWalk);
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapping())
    {
        // There is no node to carry the flag here, so it is pushed for the nested fields and must
        // be popped after them.
        transfer.PushMetaFlag(kMetaScriptField);
        TransferClassFields(transfer, childWalk);
        transfer.PopMetaFlag();
    }
    else
    {
        // Nothing marks the start or end of a nested object in the data; its fields simply follow
        // those before it.
        TransferClassFields(transfer, childWalk);
    }
}

// Answers false when the rest of the class's fields are to be left out.
template <class TransferFunction>
bool TransferClassField(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field,
                        MonoClass* klass)
{
    const CommonScriptingClasses& common = walk.common;
    MonoClass* delegate = common.GetClass(CommonSlot::MulticastDelegate);
    // Delegates are skipped before the tests below, and the fields after them are still visited.
    if (delegate != nullptr && mono_class_is_subclass_of(klass, delegate, false))
        return true;
    // The order matters. Classes with a native class ID come first and go as references, even when
    // the field has the class being walked. Past the native field types, a field of the walked
    // class itself is skipped: in a class Node with a field `Node next`, `next` stores nothing. A
    // cycle through two classes, A to B to A, passes that test and is cut by the depth limit
    // instead. Over the limit, the first field to get that far ends its class, whether or not it
    // would have been stored.
    if (GetNativeClassIDForScriptingClass(klass) != ClassID::Undefined)
        TransferReference(transfer, walk, field, klass);
    else if (klass == common.GetClass(CommonSlot::AnimationCurve))
        TransferNativeObjectField<AnimationCurve>(transfer, walk, field, klass, kAnimationCurvePointerField);
    else if (klass == common.GetClass(CommonSlot::Gradient))
        TransferNativeObjectField<Gradient>(transfer, walk, field, klass, kGradientPointerField);
    else if (const NativeScriptFieldType* native = FindNativeScriptFieldType(klass))
        TransferNativeScriptField(transfer, *native, GetOrCreateFieldObject(klass, field, walk.instance),
                                  mono_field_get_name(field));
    else if (klass == walk.klass)
        return true;
    else if (walk.depth > kMaxScriptFieldDepth)
        return false;
    else if (IsNestedScriptClass(klass))
        TransferNestedObject(transfer, walk, field, klass);
    return true;
}

template <class TransferFunction>
bool TransferField(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field)
{
    MonoType* type = mono_field_get_type(field);
    switch (const int kind = mono_type_get_type(type))
    {
    case MONO_TYPE_BOOLEAN:
        // A managed bool is one byte, so it goes as UInt8, with a flag that sets it apart from a
        // byte field.
        TransferFieldValue<std::uint8_t>(transfer, walk, field, "UInt8", kMetaScriptField | kMetaToggle, true);
        break;
    case MONO_TYPE_U1:
    case MONO_TYPE_I4:
        TransferByteOrInt(transfer, walk, field, kind);
        break;
    case MONO_TYPE_R4:
        TransferFieldValue<float>(transfer, walk, field, "float", kMetaScriptField, false);
        break;
    case MONO_TYPE_R8:
        TransferFieldValue<double>(transfer, walk, field, "double", kMetaScriptField, false);
        break;
    case MONO_TYPE_STRING:
        TransferString(transfer, walk, field);
        break;
    case MONO_TYPE_VALUETYPE:
        TransferValueType(transfer, walk, field, mono_class_from_mono_type(type));
        break;
    case MONO_TYPE_CLASS:
        // The one case that can end the walk of this class.
        return TransferClassField(transfer, walk, field, mono_class_from_mono_type(type));
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_GENERICINST:
        // Any constructed generic type arrives here, not just lists, so the choice of what is
        // stored is left to the callee.
        TransferScriptArrayField(transfer, walk, field);
        break;
    // Other kinds, such as short, long, char and object, store nothing and are not logged.
    default:
        break;
    }
    return true;
}
} // namespace

bool HasSerializePrivateVariables(MonoClass* klass, const CommonScriptingClasses& common)
{
    MonoClass* attribute = common.GetClass(CommonSlot::SerializePrivateVariables);
    // Mono gives the attributes placed on this class and not those of its bases, which is why the
    // walk asks again for each base. A null result covers both a missing attribute class and a
    // class without attributes.
    MonoCustomAttrInfo* attributes = attribute != nullptr ? mono_custom_attrs_from_class(klass) : nullptr;
    if (attributes == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(attributes, attribute);
    mono_custom_attrs_free(attributes);
    return has;
}

bool IsNestedScriptClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManager();
    MonoImage* image = mono_class_get_image(klass);
    // The class must be marked Serializable, lie outside the core library and belong to an
    // assembly the manager has an index for. System.Exception, for one, is serializable but fails
    // the second test.
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE) != 0 && image != mono_get_corlib() &&
           manager != nullptr && manager->GetAssemblyIndexOfImage(image) != -1;
}

MonoObject* ResolveScriptReference(std::int32_t instanceID, MonoClass* klass, bool onLoadingThread)
{
    // The class test below is needed because mono_field_set_value does not check types. It accepts
    // derived classes, so a field may hold an object of a subclass.
    MonoObject* target = InstanceIDToScriptingWrapperThreaded(instanceID, onLoadingThread);
    // A reference to an object of another class stores nothing.
    return target != nullptr && mono_object_isinst(target, klass) != nullptr ? target : nullptr;
}

template <class TransferFunction>
void TransferClassFields(TransferFunction& transfer, const ScriptFieldWalk& walk)
{
    const CommonScriptingClasses& common = walk.common;
    MonoClass* base = mono_class_get_parent(walk.klass);
    // Base fields go before those of the class. For B : A : MonoBehaviour, the walk of B first
    // walks A, whose own base ends the recursion, so the order is A's fields, then B's.
    if (base != nullptr && base != common.GetClass(CommonSlot::MonoBehaviour) &&
        base != common.GetClass(CommonSlot::ScriptableObject) && base != mono_get_object_class())
    {
        // Same instance and same depth: inheritance does not count as nesting.
        TransferClassFields(transfer, ScriptFieldWalk{walk.instance, base, HasSerializePrivateVariables(base, common),
                                                      common, walk.depth});
    }
    // Mono keeps its position in the iterator, which must start as null. It lists the fields
    // declared by this class alone.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(walk.klass, &iterator))
    {
        // A false answer ends this class alone. The walk that called this one, for a derived class
        // or an enclosing object, carries on with its own fields.
        if (IsFieldSelected(walk, field) && !TransferField(transfer, walk, field))
            return;
    }
}

template <class TransferFunction>
void TransferScriptFields(TransferFunction& transfer, MonoObject* instance, MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManager();
    // Without a manager or a class the transfer is not called at all.
    if (manager == nullptr || klass == nullptr)
        return;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    TransferClassFields(transfer,
                        ScriptFieldWalk{instance, klass, HasSerializePrivateVariables(klass, common), common, 0});
}

// The templates are defined in this source file, so a further transfer type needs its own line
// below before other files can link to it.
#define INSTANTIATE_SCRIPT_FIELD_TRANSFER(Transfer)                                                                    \
    template void TransferClassFields(Transfer&, const ScriptFieldWalk&);                                              \
    template void TransferScriptFields(Transfer&, MonoObject*, MonoClass*)

INSTANTIATE_SCRIPT_FIELD_TRANSFER(BinaryWriteTransfer);
INSTANTIATE_SCRIPT_FIELD_TRANSFER(BinaryReadTransfer);
INSTANTIATE_SCRIPT_FIELD_TRANSFER(IDRemapTransfer);
INSTANTIATE_SCRIPT_FIELD_TRANSFER(TypeTreeTransfer);
