/*
 * Turns a material's stored references into raw pointers, attaches it to its textures and hands
 * generation requests to the queue. On the loading thread OnLoadedThreaded does this; otherwise
 * OnLoaded does, and both go through ResolveReferences. A material that cannot be resolved gets
 * the broken flag. Later requests enter at RebuildTextures, which first gives a clone textures of
 * its own. The inputs are shared with the generation thread, so they are changed under the input
 * mutex once a material is in use.
 */
#include "Graphics/Procedural/ProceduralMaterial.h"

#include "Core/Memory/MemoryManager.h"
#include "Graphics/Procedural/PackSubstances.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceArchive.h"
#include "Graphics/Procedural/SubstanceProcessing.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

namespace
{
// On the loading thread nothing is loaded: only what is in memory resolves.
Object* Resolve(InstanceID instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToObject(instanceID);
    // The lookup below expects the registry to be locked already.
    const ObjectRegistryLock lock;
    return FindObjectInMemoryLocked(instanceID);
}

bool HasLoadModeBit(LoadMode mode, LoadMode bit)
{
    // Compares with the whole pattern, so a value made of several bits counts only when all of
    // them are set.
    return (mode & bit) == bit;
}
} // namespace

Mutex& GetProceduralInputMutex()
{
    // Built on the first call, which C++ makes safe between threads and independent of the order
    // of static initialisation.
    static Mutex mutex;
    return mutex;
}

ProceduralMaterial* CreateProceduralMaterialObject(LoadMode mode, MemoryLabel label)
{
    auto* material = CreateObject<ProceduralMaterial>(label);
    if (material == nullptr)
        return nullptr;
    // Defaults come before the wake-up, because OnLoaded may already resolve references and queue
    // a rebuild from these fields.
    material->ResetDefaults();
    material->OnLoaded(mode);
    return material;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label) : Super(label)
{
    // Without a queue the stamp stays 0.
    if (const SubstanceProcessing* queue = GetSubstanceProcessing())
        m_LoadStamp = queue->GetLoadStamp();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The queue may wait for the generation thread, which must not find the registry locked meanwhile.
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
    {
        UnlockObjectRegistry();
        queue->RemoveMaterial(*this);
        LockObjectRegistry();
    }
    // Comes after the removal from the queue, so that no request still refers to the data and
    // pixel buffers freed from here on.
    ReleaseLinkedData();
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        // An entry is null when its reference did not resolve or when the texture was destroyed
        // first and called ForgetTexture.
        if (texture != nullptr)
            texture->DetachMaterial(*this);
    }
    FreeImageInputs();
}

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.TransferWithTypeName(m_Flags, "m_Flags", "unsigned int");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    // Filled in before the transfer so that a written material carries a name, and again after it
    // in case the data read held an empty one. The object's own name has been through the base
    // transfer by then.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    if constexpr (TransferFunction::IsReading())
    {
        // Stored flags of 0x5 become 0x4 here. Each input is also marked for sending, since the
        // generator has received none of the values just read.
        m_Flags &= ~kFlagClearedOnRead;
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~SubstanceInput::kClearedOnRead) | SubstanceInput::kSendToGenerator;
    }
}

INSTANTIATE_OBJECT_TRANSFER(ProceduralMaterial);

void ProceduralMaterial::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

// The first input wins if names repeat. The pointer leads into the vector, so it holds only until
// the list changes, and the caller keeps the input mutex while using it.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    auto found = std::ranges::find(m_Inputs, name, &SubstanceInput::name);
    return found == m_Inputs.end() ? nullptr : &*found;
}

void ProceduralMaterial::ForgetTexture(const ProceduralTexture* texture)
{
    const ScopedLock lock(GetProceduralInputMutex());
    // The entry is set to null, not erased, so that the remaining positions still match
    // m_Textures.
    std::ranges::replace(m_ResolvedTextures, texture, static_cast<ProceduralTexture*>(nullptr));
}

// Resolves the package, then the image inputs, then the textures, and stops at the first failure
// that breaks the material. References that do not resolve are cleared, so on the loading thread
// an object that is not yet in memory counts as missing.
void ProceduralMaterial::ResolveReferences(bool threaded)
{
    if (m_Textures.empty())
    {
        m_Flags |= kFlagBroken;
        return;
    }
    m_ResolvedPackage = ObjectCast<SubstanceArchive>(Resolve(m_SubstancePackage.GetInstanceID(), threaded));
    if (m_ResolvedPackage == nullptr)
    {
        m_SubstancePackage.SetInstanceID(kNoInstanceID);
        // A baked material can do without its package and goes on to its textures.
        if (m_LoadingBehavior != kLoadingBaked)
        {
            m_Flags |= kFlagBroken;
            return;
        }
    }

    // Counts image inputs only: if inputs 1 and 3 of four are images, they use records 0 and 1.
    std::size_t imageInput = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != SubstanceInput::kInternalImage)
            continue;
        // The list only grows here, so resolving again keeps the pixel buffers of existing
        // records.
        if (m_ImageInputs.size() <= imageInput)
            m_ImageInputs.resize(imageInput + 1);
        m_ImageInputs[imageInput].texture =
            ObjectCast<Texture2D>(Resolve(input.value.texture.GetInstanceID(), threaded));
        if (m_ImageInputs[imageInput].texture == nullptr)
            input.value.texture.SetInstanceID(kNoInstanceID);
        ++imageInput;
    }

    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (std::size_t i = 0; i < m_Textures.size(); ++i)
    {
        auto* texture = ObjectCast<ProceduralTexture>(Resolve(m_Textures[i].GetInstanceID(), threaded));
        m_ResolvedTextures[i] = texture;
        if (texture == nullptr)
        {
            // With texture 1 of three missing, texture 0 stays attached and texture 2 is not
            // looked at.
            m_Textures[i].SetInstanceID(kNoInstanceID);
            m_Flags |= kFlagBroken;
            return;
        }
        // Undone by DetachMaterial in the destructor.
        texture->AttachMaterial(*this);
    }
}

void ProceduralMaterial::OnLoadedThreaded()
{
    ResolveReferences(true);
    // Of the named behaviours this leaves kLoadingGenerate as the one that queues generation from
    // the loading thread.
    if (m_LoadingBehavior == kLoadingNothing || m_LoadingBehavior == kLoadingOnMainThread ||
        m_LoadingBehavior == kLoadingBaked)
        return;
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
        queue->QueueGeneration(*this);
}

void ProceduralMaterial::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    SubstanceProcessing* queue = GetSubstanceProcessing();
    // With this bit set, resolving is left to OnLoadedThreaded; doing it here as well would attach
    // the textures a second time.
    if (!HasLoadModeBit(mode, LoadMode::FromLoadingThread))
    {
        ResolveReferences(false);
        if (m_LoadingBehavior != kLoadingNothing && queue != nullptr)
            queue->QueueRebuild(*this);
    }
    // Done in both cases, since OnLoadedThreaded does not register the material.
    if (queue != nullptr)
        queue->RegisterAnimatedMaterial(*this);
}

void ProceduralMaterial::RebuildTextures()
{
    // Generating now would write into textures that the source material also uses.
    // InstantiateTextures queues the generation itself, hence the return.
    if ((m_Flags & kFlagSharedTextures) != 0)
    {
        InstantiateTextures();
        return;
    }
    if (IsPlayingFlagSet() && m_LoadingBehavior == kLoadingBaked)
        return;
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
        queue->QueueRebuild(*this);
}

void ProceduralMaterial::InstantiateTextures()
{
    // Cleared before the baked check, so later rebuilds do not come back here even if no copies
    // are made.
    m_Flags &= ~kFlagSharedTextures;
    if (IsPlayingFlagSet() && m_LoadingBehavior == kLoadingBaked)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        ProceduralTexture* source = reference.Get();
        // An empty reference stays empty, and the resolution below then marks the material broken.
        ProceduralTexture* copy = source ? ProceduralTexture::CloneForMaterial(*source, *this) : nullptr;
        reference = PPtr<ProceduralTexture>(copy);
    }
    {
        // The block ends the lock before references are resolved and work is queued. All inputs
        // are sent again because the new textures have no generated result for them yet.
        const ScopedLock lock(GetProceduralInputMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags |= SubstanceInput::kSendToGenerator;
    }
    // The resolved list still points at the shared textures until this runs.
    ResolveReferences(false);
    // This behaviour asks for no generation by itself, so the flag records that a rebuild was
    // requested.
    if (m_LoadingBehavior == kLoadingNothing)
        m_Flags |= kFlagRequestedWhilePlaying;
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
        queue->QueueGeneration(*this);
}

ProceduralMaterial* ProceduralMaterial::Clone()
{
    ProceduralMaterial* copy = CreateProceduralMaterialObject(LoadMode::CreatedFromCode, MemoryLabel::BaseObject);
    if (copy == nullptr)
        return nullptr;
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_PrototypeName = m_PrototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    // Copies references, not textures, so both materials name the same objects until
    // InstantiateTextures replaces them.
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    {
        const ScopedLock lock(GetProceduralInputMutex());
        copy->m_Inputs = m_Inputs;
    }
    copy->m_LoadingBehavior = m_LoadingBehavior;
    // Assigned, not combined, which drops a broken mark set during creation while the texture list
    // was still empty; one on the source carries over. Source flags of 0x24 give 0x8C.
    copy->m_Flags = (m_Flags & ~kFlagFixedAtLink) | kFlagSharedTextures | kFlagSharedLinkedData;
    // Must follow the copying, since it reads the package, inputs and textures set above.
    copy->ResolveReferences(false);
    return copy;
}

SubstanceHandle* ProceduralMaterial::GetRendererHandle() const
{
    const LinkedSubstanceData* data = GetLinkedData();
    return data ? data->handle : nullptr;
}

// Does not let go of data attached earlier, so ReleaseLinkedData has to come first or the old
// count never drops. The release store pairs with the acquire load in GetLinkedData: a thread that
// sees the pointer also sees the filled record.
void ProceduralMaterial::AttachLinkedData(LinkedSubstanceData* data)
{
    const ScopedLock lock(GetProceduralInputMutex());
    ++data->referenceCount;
    m_LinkedData.store(data, std::memory_order_release);
}

void ProceduralMaterial::FreeImageInputs()
{
    // The records own their pixel buffers but not the textures they point to.
    for (ImageInputRecord& record : m_ImageInputs)
    {
        if (record.pixels != nullptr)
            MemoryManager::DeallocateLabelled(record.pixels, MemoryLabel::Substance);
    }
    m_ImageInputs.clear();
}

void ProceduralMaterial::ReloadAll(bool unload, bool upload)
{
    // Identifiers are collected instead of pointers, because a material may be gone by the time
    // its turn comes; each is looked up again below.
    std::vector<InstanceID> materials;
    if (FindObjectIDsOfClass(ClassID::ProceduralMaterial, &materials, true) == 0)
        return;
    SubstanceProcessing* queue = GetSubstanceProcessing();
    if (queue != nullptr)
        queue->WaitForLoadStamp();
    for (InstanceID instanceID : materials)
    {
        auto* material = ObjectCast<ProceduralMaterial>(FindObjectInMemory(instanceID));
        if (material == nullptr)
            continue;
        for (ProceduralTexture* texture : material->m_ResolvedTextures)
        {
            if (texture != nullptr)
                texture->InvalidateUploadedParameters();
        }
        // Baked textures are unloaded and uploaded directly, and a plain unload needs no new
        // pixels. In the remaining cases, such as unload with upload on a generated material, the
        // pixels are made again.
        if (material->m_LoadingBehavior == kLoadingBaked || (unload && !upload))
        {
            for (ProceduralTexture* texture : material->m_ResolvedTextures)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromDevice(false);
                if (upload)
                    texture->UploadToDevice();
            }
        }
        else
        {
            // A clone that still shares its textures receives its own here.
            material->RebuildTextures();
        }
    }
    if (queue != nullptr)
    {
        // The priority applies for the length of this wait and ends with the block.
        const ScopedSubstancePriority priority(3);
        queue->WaitForLoadStamp();
    }
}
