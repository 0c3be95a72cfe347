// The internal calls of VeltoEngine.Mesh and VeltoEngine.CombineInstance. Arrays are copied within the call; a mesh
// that scripts may not read refuses access to its data with a message of its own.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Text/Format.h"
#include "Graphics/Meshes/CombineMeshes.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingWrapper.h"

#include <cstring>
#include <vector>

namespace
{
// Moves mesh data between managed arrays and native meshes. Self resolves the managed object or
// raises; MayAccess and MayCall then guard calls on meshes that scripts may not read. Getters fill
// a vector and turn it into a new managed array with MakeArray, so a refused getter returns an
// empty array and not null. Setters take a managed array either as a view, when the mesh copies
// the data itself, or as a copy from CopyArray. Strips and combine inputs are converted to native
// form before they reach the mesh.
Mesh& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Mesh>(self);
}

// The managed layout of one input of CombineMeshes.
struct ManagedCombineInstance
{
    // The mesh travels as an ID and not as a reference, so the struct holds plain bytes and can be
    // copied with memcpy; 0 means no mesh.
    std::int32_t meshInstanceID;
    std::int32_t subMeshIndex;
    // Sits at offset 8 after the two ints and takes 64 bytes, which gives the 72 checked below.
    Matrix4x4f transform;
};
// CopyArray steps through the managed array by sizeof, so a different size would shift each
// element after the first.
static_assert(sizeof(ManagedCombineInstance) == 72);

// Copies the elements byte by byte, so T must have the layout of the managed element and hold no
// managed references. Null and empty arrays both give an empty vector. Six std::int32_t indices,
// for example, are copied as 24 bytes in one go.
template <class T>
std::vector<T> CopyArray(MonoArray* array)
{
    const std::size_t count = array != nullptr ? mono_array_length(array) : 0;
    std::vector<T> values(count);
    // An empty or null array has no element 0 whose address could be taken.
    if (count != 0)
        std::memcpy(static_cast<void*>(values.data()), mono_array_addr_with_size(array, sizeof(T), 0),
                    count * sizeof(T));
    return values;
}

// The elements of a managed array where they lie, for a setter that copies them itself: the array is held by the
// call's own arguments, so it neither moves nor goes away while the call runs.
template <class T>
struct ArrayView
{
    // Stays null when count is 0, so read count before following it.
    const T* data = nullptr;
    std::size_t count = 0;
};

// Points into the managed array without copying, so the result must not be kept after the call
// returns. Null and empty arrays both give a null pointer with count 0.
template <class T>
ArrayView<T> ViewArray(MonoArray* array)
{
    ArrayView<T> view;
    view.count = array != nullptr ? mono_array_length(array) : 0;
    if (view.count != 0)
        view.data = reinterpret_cast<const T*>(mono_array_addr_with_size(array, sizeof(T), 0));
    return view;
}

// Creates a managed array and fills it with raw bytes. elementClass must have elements of exactly
// sizeof(T), and T must hold no managed references, because memcpy bypasses the collector's
// bookkeeping. An empty vector gives an array of length 0.
template <class T>
MonoArray* MakeArray(MonoClass* elementClass, const std::vector<T>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, values.size());
    if (!values.empty())
        std::memcpy(mono_array_addr_with_size(array, sizeof(T), 0), values.data(), values.size() * sizeof(T));
    return array;
}

// Looks up the managed class for a value type such as Vector3; the slot has to fit the native type
// passed to MakeArray along with it.
MonoClass* Common(CommonSlot slot)
{
    return GetScriptingManager()->GetCommonClasses().GetClass(slot);
}

MonoArray* MakeIntArray(const std::vector<std::int32_t>& values)
{
    return MakeArray(mono_get_int32_class(), values);
}

// Logs and answers false when the mesh may not be read by scripts.
bool MayAccess(const Mesh& mesh, const char* what)
{
    if (mesh.IsReadable())
        return true;
    LogError(Format("Not allowed to access %s on mesh '%s'", what, mesh.GetName()));
    return false;
}

// The same test as MayAccess with a different message: this one names a method, the other names a
// kind of data.
bool MayCall(const Mesh& mesh, const char* call)
{
    if (mesh.IsReadable())
        return true;
    LogError(Format("Not allowed to call %s on mesh '%s'", call, mesh.GetName()));
    return false;
}

// With two submeshes, 0 and 1 pass while 2 and -1 fail. The sign is tested before the cast because
// a negative int would turn into a huge unsigned value.
bool IsSubMesh(const Mesh& mesh, int subMesh)
{
    return subMesh >= 0 && static_cast<std::size_t>(subMesh) < mesh.GetSubMeshCount();
}

// Runs for a managed object that has no native mesh yet, so Self cannot be used.
void Mesh_Internal_Create(MonoObject* mono)
{
    auto* mesh = CreateObject<Mesh>();
    // Comes before the attach, so the mesh has finished its load step by the time the managed
    // object can reach it.
    mesh->OnLoaded(LoadMode::CreatedFromCode);
    AttachScriptingWrapper(mono, *mesh);
}

void Mesh_Clear(MonoObject* self, bool keepChannels)
{
    Self(self).Clear(keepChannels);
}

bool Mesh_get_isReadable(MonoObject* self)
{
    return Self(self).IsReadable();
}

// The pattern of the channel getters: on a refused mesh the vector stays empty, and the script
// gets an array of length 0 together with the logged error.
MonoArray* Mesh_get_vertices(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<Vector3f> values;
    if (MayAccess(mesh, "vertices"))
        mesh.GetVertices(values);
    return MakeArray(Common(CommonSlot::Vector3), values);
}

// The pattern of the channel setters: the guard comes first, so a refused mesh is left unchanged
// and the array is not looked at. A null array arrives as a null pointer with count 0.
void Mesh_set_vertices(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "vertices"))
        return;
    // A view is enough because the setter copies the elements before the call returns.
    const auto values = ViewArray<Vector3f>(array);
    mesh.SetVertices(values.data, values.count);
}

MonoArray* Mesh_get_normals(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<Vector3f> values;
    if (MayAccess(mesh, "normals"))
        mesh.GetNormals(values);
    return MakeArray(Common(CommonSlot::Vector3), values);
}

void Mesh_set_normals(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "normals"))
        return;
    const auto values = ViewArray<Vector3f>(array);
    mesh.SetNormals(values.data, values.count);
}

// Tangents have four components, so both the vector and the element class differ from those of the
// normals.
MonoArray* Mesh_get_tangents(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<Vector4f> values;
    if (MayAccess(mesh, "tangents"))
        mesh.GetTangents(values);
    return MakeArray(Common(CommonSlot::Vector4), values);
}

void Mesh_set_tangents(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "tangents"))
        return;
    const auto values = ViewArray<Vector4f>(array);
    mesh.SetTangents(values.data, values.count);
}

// Shared by uv and uv2: set picks the channel, while name is only used in the error message.
MonoArray* GetUV(MonoObject* self, int set, const char* name)
{
    Mesh& mesh = Self(self);
    std::vector<Vector2f> values;
    if (MayAccess(mesh, name))
        mesh.GetUV(set, values);
    return MakeArray(Common(CommonSlot::Vector2), values);
}

void SetUV(MonoObject* self, int set, const char* name, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, name))
        return;
    const auto values = ViewArray<Vector2f>(array);
    mesh.SetUV(set, values.data, values.count);
}

MonoArray* Mesh_get_uv(MonoObject* self)
{
    return GetUV(self, 0, "uv");
}

void Mesh_set_uv(MonoObject* self, MonoArray* array)
{
    SetUV(self, 0, "uv", array);
}

// Set 1, as the sets count from 0 although the property name says 2.
MonoArray* Mesh_get_uv2(MonoObject* self)
{
    return GetUV(self, 1, "uv2");
}

void Mesh_set_uv2(MonoObject* self, MonoArray* array)
{
    SetUV(self, 1, "uv2", array);
}

void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    *value = Self(self).GetBounds();
}

void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* value)
{
    Self(self).SetBounds(*value);
}

MonoArray* Mesh_get_colors(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<ColorRGBAf> values;
    if (MayAccess(mesh, "colors"))
        mesh.GetColors(values);
    return MakeArray(Common(CommonSlot::Color), values);
}

void Mesh_set_colors(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "colors"))
        return;
    const auto values = ViewArray<ColorRGBAf>(array);
    mesh.SetColors(values.data, values.count);
}

// Reads the colours as ColorRGBA and not as the float type of get_colors, so the element class
// changes to Color32 as well. A refusal uses the same word, "colors", in the message.
MonoArray* Mesh_get_colors32(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<ColorRGBA> values;
    if (MayAccess(mesh, "colors"))
        mesh.GetColors32(values);
    return MakeArray(Common(CommonSlot::Color32), values);
}

void Mesh_set_colors32(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "colors"))
        return;
    const auto values = ViewArray<ColorRGBA>(array);
    mesh.SetColors32(values.data, values.count);
}

// Calls the variant that also notifies, not a bare recalculation.
void Mesh_RecalculateBounds(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (MayCall(mesh, "RecalculateBounds()"))
        mesh.RecalculateBoundsAndNotify();
}

void Mesh_RecalculateNormals(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (MayCall(mesh, "RecalculateNormals()"))
        mesh.RecalculateNormals();
}

// Leaves the mesh as it is. Self is called only for its check, so a managed object without a
// native mesh still raises.
void Mesh_Optimize(MonoObject* self)
{
    Self(self);
}

MonoArray* Mesh_get_triangles(MonoObject* self)
{
    Mesh& mesh = Self(self);
    std::vector<std::int32_t> values;
    if (MayAccess(mesh, "triangles"))
        mesh.GetAllTriangles(values);
    return MakeIntArray(values);
}

// Replaces the index data of the whole mesh: a mesh with three submeshes has one afterwards, and
// it holds the new triangles.
void Mesh_set_triangles(MonoObject* self, MonoArray* array)
{
    Mesh& mesh = Self(self);
    if (!MayAccess(mesh, "triangles"))
        return;
    const auto values = CopyArray<std::int32_t>(array);
    // Set before the indices are written, so that submesh 0 exists even on a mesh that had none.
    mesh.SetSubMeshCount(1);
    mesh.SetIndices(values.data(), values.size(), 0, kPrimitiveTriangles);
}

// The submesh index is not checked here but handed to the mesh as it came.
MonoArray* Mesh_GetTriangles(MonoObject* self, int subMesh)
{
    Mesh& mesh = Self(self);
    std::vector<std::int32_t> values;
    if (MayCall(mesh, "GetTriangles()"))
        mesh.GetTriangles(values, subMesh);
    return MakeIntArray(values);
}

// Writes one submesh and keeps the number of submeshes, unlike set_triangles, which resets it to
// one.
void Mesh_SetTriangles(MonoObject* self, MonoArray* array, int subMesh)
{
    Mesh& mesh = Self(self);
    if (!MayCall(mesh, "SetTriangles()"))
        return;
    const auto values = CopyArray<std::int32_t>(array);
    mesh.SetIndices(values.data(), values.size(), subMesh, kPrimitiveTriangles);
}

MonoArray* Mesh_GetIndices(MonoObject* self, int subMesh)
{
    Mesh& mesh = Self(self);
    std::vector<std::int32_t> values;
    if (MayCall(mesh, "GetIndices()"))
        mesh.GetIndices(values, subMesh);
    return MakeIntArray(values);
}

// Takes topology before subMesh, as the managed call does, while the native method wants them the
// other way round. Both are ints, so the compiler would not notice a swap.
void Mesh_SetIndices(MonoObject* self, MonoArray* array, int topology, int subMesh)
{
    Mesh& mesh = Self(self);
    if (!MayCall(mesh, "SetIndices()"))
        return;
    const auto values = CopyArray<std::int32_t>(array);
    mesh.SetIndices(values.data(), values.size(), subMesh, topology);
}

// A bad index is logged and answered with 0. The check is needed because GetSubMesh takes an
// unsigned index, and a negative one would wrap around.
int Mesh_GetTopology(MonoObject* self, int subMesh)
{
    const Mesh& mesh = Self(self);
    if (!IsSubMesh(mesh, subMesh))
    {
        LogError("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return mesh.GetSubMesh(static_cast<std::size_t>(subMesh)).topology;
}

int Mesh_get_vertexCount(MonoObject* self)
{
    return static_cast<int>(Self(self).GetVertexCount());
}

int Mesh_get_subMeshCount(MonoObject* self)
{
    return static_cast<int>(Self(self).GetSubMeshCount());
}

void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    Mesh& mesh = Self(self);
    // Must come before the cast: -1 would become the largest std::size_t value and ask for that
    // many submeshes.
    if (count < 0)
    {
        LogError("subMeshCount can't be set to negative value");
        return;
    }
    mesh.SetSubMeshCount(static_cast<std::size_t>(count));
}

// The mesh receives a plain triangle list, so the strip is expanded first. A strip of n indices
// describes n - 2 triangles: 0, 1, 2, 3 stands for two triangles, which take six indices as a
// list.
void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* array, int subMesh)
{
    Mesh& mesh = Self(self);
    const auto strip = CopyArray<std::uint32_t>(array);
    std::vector<std::int32_t> triangles;
    AppendStripAsTriangles(strip.data(), strip.size(), triangles);
    mesh.SetIndices(triangles.data(), triangles.size(), subMesh, kPrimitiveTriangles);
}

// Builds a strip from the submesh's triangles on each call, so the result need not equal the strip
// a script once set.
MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh)
{
    Mesh& mesh = Self(self);
    std::vector<std::int32_t> triangles;
    mesh.GetTriangles(triangles, subMesh);
    std::vector<std::int32_t> strip;
    // On failure the vector may hold a partial strip; clearing it makes the script get an empty
    // array instead.
    if (!BuildTriangleStrip(triangles.data(), triangles.size(), strip))
        strip.clear();
    return MakeIntArray(strip);
}

// Translates the managed inputs into native ones and combines them into self. Each input keeps its
// position, also when its mesh cannot be found, so inputs[i] always belongs to managed[i].
void Mesh_CombineMeshes(MonoObject* self, MonoArray* array, bool mergeSubMeshes, bool useMatrices)
{
    Mesh& mesh = Self(self);
    // Copied into a vector first, so the loop works on native memory; three inputs make 3 * 72 =
    // 216 bytes.
    const auto managed = CopyArray<ManagedCombineInstance>(array);
    std::vector<CombineInstance> inputs(managed.size());
    for (std::size_t i = 0; i < managed.size(); ++i)
    {
        // An ID of 0 is never looked up and gives a null source.
        Object* source = managed[i].meshInstanceID != 0 ? InstanceIDToObject(managed[i].meshInstanceID) : nullptr;
        // Leaves null when the ID belongs to an object that is not a Mesh, so CombineMeshes
        // receives a null mesh for such an input.
        inputs[i].mesh = ObjectCast<Mesh>(source);
        inputs[i].subMeshIndex = managed[i].subMeshIndex;
        inputs[i].transform = managed[i].transform;
    }
    CombineMeshes(inputs, mesh, mergeSubMeshes, useMatrices);
}

// The native bone weights are copied as raw bytes into BoneWeight elements, so the two layouts
// have to match.
MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    return MakeArray(Common(CommonSlot::BoneWeight), Self(self).GetBoneWeights());
}

// The array is copied before Self runs. A null array gives an empty vector and so a count of 0.
void Mesh_set_boneWeights(MonoObject* self, MonoArray* array)
{
    const auto values = CopyArray<BoneInfluence>(array);
    Self(self).SetBoneWeights(values.data(), values.size());
}

MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    return MakeArray(Common(CommonSlot::Matrix4x4), Self(self).GetBindposes());
}

// Each matrix is copied whole, so the count passed on is the number of matrices and not of floats.
void Mesh_set_bindposes(MonoObject* self, MonoArray* array)
{
    const auto values = CopyArray<Matrix4x4f>(array);
    Self(self).SetBindposes(values.data(), values.size());
}

void Mesh_MarkDynamic(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (MayCall(mesh, "MarkDynamic()"))
        mesh.MarkDynamic();
}

// Resolves an ID just as Mesh_CombineMeshes does, so a script sees the same mesh that a combine
// would use.
MonoObject* CombineInstance_InternalGetMesh(int instanceID)
{
    return ObjectToScriptingWrapper(ObjectCast<Mesh>(instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr));
}

// isReadable and canAccess are bound to the same function and so always agree. Mono matches by
// name alone, so the parameters of each function must follow its managed declaration.
const InternalCallTable kMeshCalls("VeltoEngine.Mesh",
                                   {
                                       INTERNAL_CALL("Internal_Create", Mesh_Internal_Create),
                                       INTERNAL_CALL("Clear", Mesh_Clear),
                                       INTERNAL_CALL("get_isReadable", Mesh_get_isReadable),
                                       INTERNAL_CALL("get_canAccess", Mesh_get_isReadable),
                                       INTERNAL_CALL("get_vertices", Mesh_get_vertices),
                                       INTERNAL_CALL("set_vertices", Mesh_set_vertices),
                                       INTERNAL_CALL("get_normals", Mesh_get_normals),
                                       INTERNAL_CALL("set_normals", Mesh_set_normals),
                                       INTERNAL_CALL("get_tangents", Mesh_get_tangents),
                                       INTERNAL_CALL("set_tangents", Mesh_set_tangents),
                                       INTERNAL_CALL("get_uv", Mesh_get_uv),
                                       INTERNAL_CALL("set_uv", Mesh_set_uv),
                                       INTERNAL_CALL("get_uv2", Mesh_get_uv2),
                                       INTERNAL_CALL("set_uv2", Mesh_set_uv2),
                                       INTERNAL_CALL("INTERNAL_get_bounds", Mesh_INTERNAL_get_bounds),
                                       INTERNAL_CALL("INTERNAL_set_bounds", Mesh_INTERNAL_set_bounds),
                                       INTERNAL_CALL("get_colors", Mesh_get_colors),
                                       INTERNAL_CALL("set_colors", Mesh_set_colors),
                                       INTERNAL_CALL("get_colors32", Mesh_get_colors32),
                                       INTERNAL_CALL("set_colors32", Mesh_set_colors32),
                                       INTERNAL_CALL("RecalculateBounds", Mesh_RecalculateBounds),
                                       INTERNAL_CALL("RecalculateNormals", Mesh_RecalculateNormals),
                                       INTERNAL_CALL("Optimize", Mesh_Optimize),
                                       INTERNAL_CALL("get_triangles", Mesh_get_triangles),
                                       INTERNAL_CALL("set_triangles", Mesh_set_triangles),
                                       INTERNAL_CALL("GetTriangles", Mesh_GetTriangles),
                                       INTERNAL_CALL("SetTriangles", Mesh_SetTriangles),
                                       INTERNAL_CALL("GetIndices", Mesh_GetIndices),
                                       INTERNAL_CALL("SetIndices", Mesh_SetIndices),
                                       INTERNAL_CALL("GetTopology", Mesh_GetTopology),
                                       INTERNAL_CALL("get_vertexCount", Mesh_get_vertexCount),
                                       INTERNAL_CALL("get_subMeshCount", Mesh_get_subMeshCount),
                                       INTERNAL_CALL("set_subMeshCount", Mesh_set_subMeshCount),
                                       INTERNAL_CALL("SetTriangleStrip", Mesh_SetTriangleStrip),
                                       INTERNAL_CALL("GetTriangleStrip", Mesh_GetTriangleStrip),
                                       INTERNAL_CALL("CombineMeshes", Mesh_CombineMeshes),
                                       INTERNAL_CALL("get_boneWeights", Mesh_get_boneWeights),
                                       INTERNAL_CALL("set_boneWeights", Mesh_set_boneWeights),
                                       INTERNAL_CALL("get_bindposes", Mesh_get_bindposes),
                                       INTERNAL_CALL("set_bindposes", Mesh_set_bindposes),
                                       INTERNAL_CALL("MarkDynamic", Mesh_MarkDynamic),
                                   });

// Needs its own table because the call belongs to a different managed class than the mesh calls
// above.
const InternalCallTable kCombineInstanceCalls("VeltoEngine.CombineInstance",
                                              {
                                                  INTERNAL_CALL("InternalGetMesh", CombineInstance_InternalGetMesh),
                                              });
} // namespace
