// A memory label says what an allocation is for. It selects the allocator and names the use in reports.
// Every label has a temporary twin ("DefaultTemp" for "Default") that is served by the calling thread's stack.
#pragma once

#include <cstdint>

// clang-format off
#define VELTO_MEMORY_LABELS(LABEL) \
    LABEL(Default) LABEL(Permanent) LABEL(NewDelete) LABEL(MallocFree) LABEL(Thread) LABEL(PVS) LABEL(Manager) \
    LABEL(DynamicGeometry) LABEL(VertexData) LABEL(ImmediateGeometry) LABEL(Geometry) LABEL(BatchedGeometry) \
    LABEL(Particles) LABEL(Texture) LABEL(Shader) LABEL(TextureCache) LABEL(GfxDevice) LABEL(GfxThread) \
    LABEL(Animation) LABEL(Audio) LABEL(AudioData) LABEL(AudioProcessing) LABEL(FMOD) LABEL(Font) LABEL(Physics) \
    LABEL(Serialization) LABEL(IO) LABEL(IO2) LABEL(ThreadStack) LABEL(TextAsset) LABEL(GarbageCollector) \
    LABEL(GLib) LABEL(GLibImage) LABEL(Mono) LABEL(MonoCode) LABEL(BaseObject) LABEL(Resource) LABEL(Renderer) \
    LABEL(Transform) LABEL(File) LABEL(TempOverflow) LABEL(Network) LABEL(WebCam) LABEL(Profiler) \
    LABEL(MemoryProfiler) LABEL(MemoryProfilerString) LABEL(Skinning) LABEL(Terrain) LABEL(Shadow) LABEL(STL) \
    LABEL(String) LABEL(StaticString) LABEL(DynamicArray) LABEL(UTF16String) LABEL(Utility) LABEL(Curl) \
    LABEL(PoolAlloc) LABEL(Navigation) LABEL(AssetServerCache) LABEL(TypeTree) LABEL(ScriptManager) LABEL(Substance) \
    LABEL(Sprites) LABEL(EditorGui) LABEL(EditorUtility) LABEL(VersionControl) LABEL(UndoBuffer) \
    LABEL(AssetDatabase) LABEL(PreviewImage) LABEL(FBXImporter) LABEL(WiiDefault1) LABEL(WiiDefault2) \
    LABEL(WiiRVLAux1) LABEL(WiiRVLAux2) LABEL(WiiRenderTexture) LABEL(WiiStrapReminder) LABEL(WiiHBM) \
    LABEL(WiiMovie) LABEL(WiiInput) LABEL(WiiNand) LABEL(WiiVI) LABEL(WiiSkinning) LABEL(WiiPThreads) \
    LABEL(PS3VideoMemory) LABEL(PS3RingBuffers) LABEL(PS3RSXBuffers) LABEL(PS3DelayedRelease) LABEL(WinRTTLS)

enum class MemoryLabel : std::int32_t
{
#define VELTO_NAMED_LABEL(name) name,
#define VELTO_TEMPORARY_LABEL(name) name##Temp,
    VELTO_MEMORY_LABELS(VELTO_NAMED_LABEL)
    MemLabelSeperator,
    VELTO_MEMORY_LABELS(VELTO_TEMPORARY_LABEL)
#undef VELTO_NAMED_LABEL
#undef VELTO_TEMPORARY_LABEL
    Count
};
// clang-format on

inline constexpr std::uint32_t kMemoryLabelCount = static_cast<std::uint32_t>(MemoryLabel::Count);

// The label's name for reports; "Custom" for a number outside the table.
const char* GetMemoryLabelName(MemoryLabel label);
