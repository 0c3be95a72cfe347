// A material whose textures are generated at run time from a package and a list of input values. It owns the
// description of its inputs, the references to the procedural textures that receive the pixels, the rules for when
// generation is asked for, and a counted reference on the linked data that the generator renders from. Requests go
// to the generation queue, which must exist while any procedural material does.
//
// Main thread, except OnLoadedThreaded and the reference resolution it runs (loading thread). The generation thread
// reads the inputs and writes the linked data; the one input mutex (GetProceduralInputMutex) guards the inputs and is
// taken before any queue mutex.
#pragma once

#include "Core/Threads/Mutex.h"
#include "Graphics/Procedural/SubstanceInput.h"
#include "Graphics/Shaders/Material.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ProceduralTexture;
class SubstanceArchive;
struct LinkedSubstanceData;
struct SubstanceHandle;

// One image input: its resolved texture, the generator's two descriptor blocks and a pixel buffer.
struct ImageInputRecord
{
    Texture2D* texture = nullptr;
    std::array<std::uint8_t, 20> imageDescriptor{};
    std::array<std::uint8_t, 24> inputDescriptor{};
    std::uint8_t* pixels = nullptr;
};

class ProceduralMaterial : public Material
{
    DECLARE_OBJECT_CLASS(ProceduralMaterial, Material)

public:
    // m_Flags bits.
    static constexpr std::uint32_t kFlagClearedOnRead = 0x1;
    static constexpr std::uint32_t kFlagAnimated = 0x4;
    static constexpr std::uint32_t kFlagSharedTextures = 0x8;
    static constexpr std::uint32_t kFlagFixedAtLink = 0x20;
    static constexpr std::uint32_t kFlagRequestedWhilePlaying = 0x40;
    static constexpr std::uint32_t kFlagSharedLinkedData = 0x80;
    static constexpr std::uint32_t kFlagBroken = 0x800;
    static constexpr std::uint32_t kFlagKeepGeneratedPixels = 0x1000;
    // m_LoadingBehavior values.
    static constexpr int kLoadingNothing = 0;
    static constexpr int kLoadingGenerate = 1;
    static constexpr int kLoadingOnMainThread = 2;
    static constexpr int kLoadingBaked = 3;

    explicit ProceduralMaterial(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void OnLoadedThreaded() override;

    // A new material for one renderer's use, sharing this one's textures until its first rebuild.
    ProceduralMaterial* Clone();

    void ResolveReferences(bool threaded);
    void InstantiateTextures();
    void RebuildTextures();
    void UpdateAnimation(float time);
    void SetInputValue(const std::string& name, const std::array<float, 4>& value);
    void ApplyInputValue(const std::string& name, const SubstanceValue& value);
    void ReleaseLinkedData();
    SubstanceHandle* GetRendererHandle() const;

    // Called by the texture layer after its own pass over every texture.
    static void ReloadAll(bool unload, bool upload);

    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }
    void AddFlags(std::uint32_t flags) { m_Flags |= flags; }
    bool IsBroken() const { return (m_Flags & kFlagBroken) != 0; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetLoadStamp() const { return m_LoadStamp; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height);
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(std::string name) { m_PrototypeName = std::move(name); }
    const Hash128& GetHash() const { return m_Hash; }

    PPtr<SubstanceArchive> GetPackage() const { return m_SubstancePackage; }
    void SetPackage(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    SubstanceArchive* GetResolvedPackage() const { return m_ResolvedPackage; }

    // Stored references and their resolved forms, in the same order.
    const std::vector<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    void SetTextures(std::vector<PPtr<ProceduralTexture>> textures) { m_Textures = std::move(textures); }
    const std::vector<ProceduralTexture*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    // A texture that is being destroyed leaves the resolved list.
    void ForgetTexture(const ProceduralTexture* texture);

    // Under the input mutex.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    const std::vector<ImageInputRecord>& GetImageInputs() const { return m_ImageInputs; }

    LinkedSubstanceData* GetLinkedData() const { return m_LinkedData.load(std::memory_order_acquire); }
    // Attaches the material to linked data, counting the reference.
    void AttachLinkedData(LinkedSubstanceData* data);

protected:
    ~ProceduralMaterial() override;

private:
    void FreeImageInputs();

    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_ResolvedPackage = nullptr;
    std::atomic<LinkedSubstanceData*> m_LinkedData = nullptr;
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<ImageInputRecord> m_ImageInputs;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    std::uint32_t m_Flags = 0;
    int m_LoadingBehavior = kLoadingGenerate;
    int m_LoadStamp = 0;
};

// The one recursive mutex over the inputs of every procedural material.
Mutex& GetProceduralInputMutex();

// Makes, registers, resets and wakes a material, as the loader and the clone do.
ProceduralMaterial* CreateProceduralMaterialObject(LoadMode mode, MemoryLabel label);
