// Arrays and the core library's List<T> in script fields: a count, then the elements, moved between the managed
// array and a native vector of their stored type. A read makes a new array of exactly the stored count.
#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector3f.h"
#include "Core/Math/Vector4f.h"
#include "Objects/BitField.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/NativeScriptFields.h"
#include "Scripting/ScriptFieldWalk.h"
#include "Scripting/ScriptingObjectConstruction.h"
#include "Scripting/ScriptingObjectServices.h"

#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include <string_view>

#include <mono/metadata/attrdefs.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The list is read and written through its private fields, without calling its methods, so these
// names must match those in the core library.
constexpr std::string_view kListClassName = "List`1";
constexpr const char* kListItemsField = "_items";
constexpr const char* kListSizeField = "_size";

// Where an array field's elements are: the field of a script object, or the item array of a list.
struct ScriptArrayAccess
{
    // The script object for a plain array, but the list itself for a List<T>, with `field` then
    // being its item array. Null when only the type is described.
    MonoObject* owner = nullptr;
    MonoClassField* field = nullptr;
    MonoClass* elementClass = nullptr;
    // The list's count; null for a plain array.
    MonoClassField* countField = nullptr;

    // Null when there is no owner or when the field holds no array.
    MonoArray* GetArray() const
    {
        MonoArray* array = nullptr;
        if (owner != nullptr)
            mono_field_get_value(owner, field, &array);
        return array;
    }

    // The item array of a list is usually longer than its count: with `_size` 3 and 4 slots the
    // answer is 3. A count above the length is cut to it and a negative one becomes 0, so an index
    // below the result is always inside the array. A null array counts as 0.
    std::size_t GetCount() const
    {
        MonoArray* array = GetArray();
        const std::size_t length = array != nullptr ? mono_array_length(array) : 0;
        if (countField == nullptr)
            return length;
        std::int32_t count = 0;
        mono_field_get_value(owner, countField, &count);
        return count > 0 ? std::min(static_cast<std::size_t>(count), length) : 0;
    }

    void Store(MonoArray* array, std::size_t count) const
    {
        if (owner == nullptr)
            return;
        // A reference is passed to the runtime as the object itself, while the integer below is
        // passed by its address.
        mono_field_set_value(owner, field, array);
        if (countField != nullptr)
        {
            // Without the new count a list would go on showing its old number of elements over the
            // new array.
            auto size = static_cast<std::int32_t>(count);
            mono_field_set_value(owner, countField, &size);
        }
    }

    MonoArray* NewArray(std::size_t count) const { return mono_array_new(mono_domain_get(), elementClass, count); }
};

// A stored reference, 0 for null.
struct ElementReference
{
    std::int32_t instanceID = 0;

    static constexpr const char* GetTypeString() { return "PPtr<$>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

// Comparing the image keeps out a class of the same name from a script assembly. The `1 in the
// name marks one type parameter.
bool IsList(MonoClass* klass)
{
    return mono_class_get_image(klass) == mono_get_corlib() && kListClassName == mono_class_get_name(klass);
}

// Tells whether the managed array is to be changed after the transfer: always when reading, when
// remapping only if the transfer writes back, and never when writing or describing.
template <class TransferFunction>
constexpr bool StoresResult(const TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
        return true;
    else if constexpr (TransferFunction::IsRemapping())
        return transfer.WritesBack();
    else
        return false;
}

// Elements that lie in the managed array as they are stored.
template <class Native, class TransferFunction>
void TransferPlainArray(TransferFunction& transfer, const ScriptArrayAccess& access, const char* name,
                        TransferMetaFlags metaFlags, bool alignAfter)
{
    // The elements are copied as raw memory, so both sizes must agree: copying 12-byte elements as
    // a 16-byte type would run past the end of the array. The test looks at types alone, so a
    // mismatch leaves the field out of the layout, the write and the read alike.
    if (mono_class_array_element_size(access.elementClass) != static_cast<std::int32_t>(sizeof(Native)))
        return;
    // Plain values hold no references, so there is nothing to remap.
    if constexpr (TransferFunction::IsRemapping())
        return;
    std::vector<Native> values;
    if constexpr (TransferFunction::IsWriting())
    {
        // Takes the count and not the array's length, so the spare slots of a list are not stored.
        // With a count of 0 the array may be null, which is why the copy is skipped then.
        values.resize(access.GetCount());
        if (!values.empty())
            std::memcpy(values.data(), mono_array_addr_with_size(access.GetArray(), sizeof(Native), 0),
                        values.size() * sizeof(Native));
    }
    transfer.Transfer(values, name, metaFlags);
    // One-byte elements can end at any offset, so the byte and bool cases ask for this. It is done
    // when describing, writing and reading alike, or the fields after it would be read from the
    // wrong place.
    if (alignAfter)
        transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        // A stored count of 0 gives an empty array, not null. Code that still holds the old array
        // keeps its values.
        MonoArray* array = access.NewArray(values.size());
        if (!values.empty())
            std::memcpy(mono_array_addr_with_size(array, sizeof(Native), 0), values.data(),
                        values.size() * sizeof(Native));
        access.Store(array, values.size());
    }
}

template <class TransferFunction>
void TransferStringArray(TransferFunction& transfer, const ScriptArrayAccess& access, const char* name)
{
    if constexpr (TransferFunction::IsRemapping())
        return;
    std::vector<std::string> values;
    if constexpr (TransferFunction::IsWriting())
    {
        MonoArray* array = access.GetArray();
        // Only the counted strings are taken; for a null array the count is 0 and the loop never
        // touches it.
        for (std::size_t index = 0; index < access.GetCount(); ++index)
            values.push_back(ScriptingStringToStdString(mono_array_get(array, MonoString*, index)));
    }
    transfer.Transfer(values, name, kMetaScriptField);
    if constexpr (TransferFunction::IsReading())
    {
        MonoArray* array = access.NewArray(values.size());
        for (std::size_t index = 0; index < values.size(); ++index)
            mono_array_setref(array, index, ScriptingStringNew(values[index]));
        access.Store(array, values.size());
    }
}

template <class TransferFunction>
void TransferReferenceArray(TransferFunction& transfer, const ScriptArrayAccess& access, const char* name)
{
    // Describing spells out the vector by hand, so that the element can carry the name of its
    // class.
    if constexpr (TransferFunction::IsDescribing())
    {
        ElementReference element;
        // An array of a class named Foo is described as PPtr<$Foo>, where ElementReference alone
        // would give PPtr<$>.
        const std::string typeName = std::string("PPtr<$") + mono_class_get_name(access.elementClass) + ">";
        transfer.BeginField(name, "vector", nullptr, kMetaScriptField);
        transfer.BeginArray("Array", "Array", nullptr, kNoMetaFlags);
        transfer.TransferWithTypeName(element, "data", typeName);
        transfer.EndArray();
        transfer.EndField();
    }
    else
    {
        std::vector<ElementReference> references;
        MonoArray* array = access.GetArray();
        // Writing and remapping start from the IDs behind the current wrappers. A read leaves the
        // list empty for the transfer to fill.
        if constexpr (!TransferFunction::IsReading())
        {
            for (std::size_t index = 0; index < access.GetCount(); ++index)
                references.push_back({GetInstanceIDFromWrapper(mono_array_get(array, MonoObject*, index))});
        }
        transfer.Transfer(references, name, kMetaScriptField);
        // Writing ends here, and so does a remap that does not write back: it has seen the IDs,
        // but the script's array stays as it was.
        if (!StoresResult(transfer))
            return;
        // A read gets a new array, while a remap replaces the references in the existing one. A
        // null array met by a remap that writes back becomes an empty one.
        if (TransferFunction::IsReading() || array == nullptr)
            array = access.NewArray(references.size());
        const bool onLoadingThread = transfer.HasFlag(kTransferOnLoadingThread);
        for (std::size_t index = 0; index < references.size(); ++index)
        {
            // The element class goes along with the ID, since the resolved object has to fit into
            // an array of that class.
            MonoObject* target =
                ResolveScriptReference(references[index].instanceID, access.elementClass, onLoadingThread);
            mono_array_setref(array, index, target);
        }
        access.Store(array, references.size());
    }
}

bool IsNestedArrayElement(MonoClass* klass)
{
    // An abstract class is refused because missing elements have to be constructed. A backtick
    // marks a generic class, so one named Pair`2 is refused too.
    const std::uint32_t flags = mono_class_get_flags(klass);
    return (flags & MONO_TYPE_ATTR_ABSTRACT) == 0 &&
           std::string_view(mono_class_get_name(klass)).find('`') == std::string_view::npos &&
           IsNestedScriptClass(klass);
}

// The element at the index, made and stored when it is null.
MonoObject* GetOrCreateElement(MonoArray* array, std::size_t index, MonoClass* klass)
{
    MonoObject* element = mono_array_get(array, MonoObject*, index);
    if (element == nullptr)
    {
        // The new object goes into the script's own array, so walking an array with null slots
        // fills them.
        element = NewConstructedObject(klass, 0);
        mono_array_setref(array, index, element);
    }
    return element;
}

// Whether a read of `count` elements may go into the array that the field holds.
bool KeepsArray(const ScriptArrayAccess& access, MonoArray* array, std::size_t count)
{
    if (array == nullptr)
        return false;
    const std::size_t length = mono_array_length(array);
    // A plain array cannot change its length, so it must match exactly. A list with 4 slots and 3
    // in use keeps its array for a stored count of 3 or 4; 5 does not fit, and with 2 the third
    // object would stay referenced in a slot beyond the count.
    if (access.countField == nullptr)
        return length == count;
    return length >= count && count >= access.GetCount();
}

// Declared ahead because TransferNativeArray uses it for remapping.
template <class TransferFunction, class WalkElement>
void TransferNestedElements(TransferFunction& transfer, const ScriptArrayAccess& access,
                            const WalkElement& walkElement);

// Elements that keep a native record: each is the record's members.
template <class TransferFunction>
bool TransferNativeArray(TransferFunction& transfer, const NativeScriptFieldType& native,
                         const ScriptArrayAccess& access, const char* name)
{
    // The null name asks for the record's members alone, without a field around them.
    const auto walkElement = [&](MonoObject* element) {
        TransferNativeScriptField(transfer, native, element, nullptr);
    };
    if constexpr (TransferFunction::IsDescribing())
    {
        transfer.BeginField(name, "vector", nullptr, kMetaScriptField);
        transfer.BeginArray("Array", "Array", nullptr, kNoMetaFlags);
        transfer.BeginField("data", native.className, nullptr, kNoMetaFlags);
        // One element is described without an object, from the type's scratch record if it has
        // one; it stands for every element.
        walkElement(nullptr);
        transfer.EndField();
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // A new array of new objects: an object the script held, perhaps in two slots, keeps its own values.
        std::size_t count = 0;
        // With a resource image active no size is read from the stream, so the count stays 0 and
        // the field gets an empty array.
        if (transfer.HasActiveResourceImage())
            transfer.ReadFromResourceImage(0);
        else
            count = transfer.ReadArraySize();
        MonoArray* array = access.NewArray(count);
        // Stored before the elements are made, so the field already holds the array while objects
        // are constructed for it.
        access.Store(array, count);
        for (std::size_t index = 0; index < count; ++index)
            walkElement(GetOrCreateElement(array, index, access.elementClass));
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // A null element is stored as the default value and stays null.
        MonoArray* array = access.GetArray();
        const std::size_t count = access.GetCount();
        // The size comes before the elements, as the read above expects.
        transfer.WriteArraySize(count);
        for (std::size_t index = 0; index < count; ++index)
            walkElement(mono_array_get(array, MonoObject*, index));
    }
    else
    {
        // Remapping goes through the shared loop, which constructs an object for each null slot;
        // the write above leaves null slots alone.
        TransferNestedElements(transfer, access, walkElement);
    }
    return true;
}

template <class TransferFunction>
bool TransferNestedArray(TransferFunction& transfer, const ScriptFieldWalk& walk, const ScriptArrayAccess& access,
                         const char* name)
{
    // Registered classes are looked up first, so their record is stored even if their managed
    // fields would make them a nested class. The depth limit does not apply to them.
    if (const NativeScriptFieldType* native = FindNativeScriptFieldType(access.elementClass))
        return TransferNativeArray(transfer, *native, access, name);
    // The limit ends the recursion for a class that holds an array of its own kind. Describing
    // needs it most: it walks one element per level without an object, so there is no data that
    // could run out.
    if (walk.depth > kMaxScriptFieldDepth || !IsNestedArrayElement(access.elementClass))
        return false;
    const bool serializePrivate = HasSerializePrivateVariables(access.elementClass, walk.common);
    const auto walkElement = [&](MonoObject* element) {
        // Each level of nesting adds one to the depth that the check above tests.
        TransferClassFields(
            transfer, ScriptFieldWalk{element, access.elementClass, serializePrivate, walk.common, walk.depth + 1});
    };

    if constexpr (TransferFunction::IsDescribing())
    {
        transfer.BeginField(name, mono_class_get_name(access.elementClass), nullptr, kMetaScriptField);
        transfer.BeginArray("Array", "Array", nullptr, kNoMetaFlags);
        transfer.BeginField("data", "Generic Mono", nullptr, kNoMetaFlags);
        walkElement(nullptr);
        transfer.EndField();
        transfer.EndArray();
        transfer.EndField();
    }
    else
    {
        TransferNestedElements(transfer, access, walkElement);
    }
    return true;
}

template <class TransferFunction, class WalkElement>
void TransferNestedElements(TransferFunction& transfer, const ScriptArrayAccess& access, const WalkElement& walkElement)
{
    MonoArray* array = access.GetArray();
    std::size_t count = access.GetCount();
    if constexpr (TransferFunction::IsReading())
    {
        if (transfer.HasActiveResourceImage())
        {
            // The function returns here without storing anything, so the field keeps the array it
            // had. A native array becomes empty in the same case.
            transfer.ReadFromResourceImage(0);
            return;
        }
        count = transfer.ReadArraySize();
        // When the array is kept, the objects already in it are read into in place, so references
        // that the script holds to them stay good. Otherwise new slots start out null and are
        // filled below.
        if (!KeepsArray(access, array, count))
            array = access.NewArray(count);
        // Needed even when the array is kept, as a list may have a new count.
        access.Store(array, count);
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        transfer.WriteArraySize(count);
    }
    else
    {
        // Applies to every element and is taken off after the loop. A return added in between
        // would leave the flag on for later fields.
        transfer.PushMetaFlag(kMetaScriptField);
    }
    // Null slots are filled for a write as well: after storing an array with 3 elements, one of
    // them null, the script finds 3 objects in it.
    for (std::size_t index = 0; index < count; ++index)
        walkElement(GetOrCreateElement(array, index, access.elementClass));
    if constexpr (TransferFunction::IsRemapping())
        transfer.PopMetaFlag();
}

// Answers whether the elements are of a kind that is stored.
template <class TransferFunction>
bool TransferElements(TransferFunction& transfer, const ScriptFieldWalk& walk, const ScriptArrayAccess& access,
                      const char* name)
{
    MonoClass* element = access.elementClass;
    MonoType* elementType = mono_class_get_type(element);
    int kind = mono_type_get_type(elementType);
    // An enum is stored as its underlying integer. One based on byte takes the byte case below and
    // one based on int the 32-bit case; one based on short is logged and left out.
    if (kind == MONO_TYPE_VALUETYPE && mono_class_is_enum(element))
    {
        kind = mono_type_get_type(mono_class_enum_basetype(element));
        if (kind != MONO_TYPE_U1 && kind != MONO_TYPE_I4)
        {
            LogError(std::string("Unsupported enum type: ") + name);
            return false;
        }
    }
    const CommonScriptingClasses& common = walk.common;
    // Compares the class itself and not its name, so a script's own struct called Vector3 does not
    // match.
    const auto is = [&](CommonSlot slot) { return element == common.GetClass(slot); };
    switch (kind)
    {
    case MONO_TYPE_U1:
        TransferPlainArray<std::uint8_t>(transfer, access, name, kMetaScriptField, true);
        return true;
    case MONO_TYPE_BOOLEAN:
        // Stored byte for byte like the case above; the extra flag marks the values as toggles.
        TransferPlainArray<std::uint8_t>(transfer, access, name, kMetaScriptField | kMetaToggle, true);
        return true;
    case MONO_TYPE_I4:
        TransferPlainArray<std::int32_t>(transfer, access, name, kMetaScriptField, false);
        return true;
    case MONO_TYPE_R4:
        TransferPlainArray<float>(transfer, access, name, kMetaScriptField, false);
        return true;
    case MONO_TYPE_STRING:
        TransferStringArray(transfer, access, name);
        return true;
    case MONO_TYPE_VALUETYPE:
        // Structs are stored only if they are among these engine types, each paired with the
        // native type of the same layout. Any other struct is reported as not stored.
        if (is(CommonSlot::Vector2))
            TransferPlainArray<Vector2f>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Vector3))
            TransferPlainArray<Vector3f>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Vector4))
            TransferPlainArray<Vector4f>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Quaternion))
            TransferPlainArray<Quaternionf>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Rect))
            TransferPlainArray<Rectf>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Matrix4x4))
            TransferPlainArray<Matrix4x4f>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Color))
            TransferPlainArray<ColorRGBAf>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::Color32))
            TransferPlainArray<ColorRGBA>(transfer, access, name, kMetaScriptField, false);
        else if (is(CommonSlot::LayerMask))
            TransferPlainArray<BitField>(transfer, access, name, kMetaScriptField, false);
        else
            return false;
        return true;
    case MONO_TYPE_CLASS:
        // A class with a native counterpart is stored as a reference to the object. Any other
        // class is stored by value, with its fields inside this array.
        if (GetNativeClassIDForScriptingClass(element) != ClassID::Undefined)
            TransferReferenceArray(transfer, access, name);
        else
            return TransferNestedArray(transfer, walk, access, name);
        return true;
    default:
        return false;
    }
}
} // namespace

// Works out where the elements lie and of what class they are, then leaves the rest to
// TransferElements. From there on an array and a List<T> look the same, as both are reached
// through ScriptArrayAccess. A field that is neither is passed over without a message.
template <class TransferFunction>
void TransferScriptArrayField(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field)
{
    MonoType* type = mono_field_get_type(field);
    MonoClass* fieldClass = mono_class_from_mono_type(type);
    const char* name = mono_field_get_name(field);
    ScriptArrayAccess access{walk.instance, field, nullptr, nullptr};
    MonoObject* createdList = nullptr;

    // A List<int> field arrives as a generic instance, an int[] field does not.
    if (mono_type_get_type(type) == MONO_TYPE_GENERICINST)
    {
        if (!IsList(fieldClass))
            return;
        MonoClassField* items = mono_class_get_field_from_name(fieldClass, kListItemsField);
        MonoClassField* size = mono_class_get_field_from_name(fieldClass, kListSizeField);
        if (items == nullptr || size == nullptr)
            return;
        MonoObject* list = nullptr;
        if (walk.instance != nullptr)
        {
            mono_field_get_value(walk.instance, field, &list);
            // Constructed for a write too, so a null list in a script becomes an empty one once
            // its elements turn out to be of a stored kind.
            if (list == nullptr)
                list = createdList = NewConstructedObject(fieldClass, 0);
        }
        // Without an instance the count field is left null as well, because GetCount would
        // otherwise read it from a null list.
        access = {list, items, nullptr, walk.instance != nullptr ? size : nullptr};
        // From here on the item array's class stands in for the list's: Int32[] for a List<int>.
        // Both kinds then pass the same rank test.
        fieldClass = mono_class_from_mono_type(mono_field_get_type(items));
    }
    // An int[,] has rank 2 and is not stored; a class that is no array has rank 0.
    if (mono_class_get_rank(fieldClass) != 1)
        return;
    access.elementClass = mono_class_get_element_class(fieldClass);
    // A list made for a field whose elements are not stored stays unstored.
    if (TransferElements(transfer, walk, access, name) && createdList != nullptr)
        mono_field_set_value(walk.instance, field, createdList);
}

template void TransferScriptArrayField(BinaryWriteTransfer&, const ScriptFieldWalk&, MonoClassField*);
template void TransferScriptArrayField(BinaryReadTransfer&, const ScriptFieldWalk&, MonoClassField*);
template void TransferScriptArrayField(IDRemapTransfer&, const ScriptFieldWalk&, MonoClassField*);
template void TransferScriptArrayField(TypeTreeTransfer&, const ScriptFieldWalk&, MonoClassField*);
