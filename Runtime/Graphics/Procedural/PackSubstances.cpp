/*
 * Links the packages of a batch of materials into one block of data, creates a renderer from it
 * and attaches both, as one record, to the materials that came through. PackSubstances runs the
 * steps in a fixed order: prepare each material against one linker, select outputs, link, release
 * the linker, create the renderer, match inputs to it. The collision callback and ShuffleOutputs
 * rewrite linked identifiers on the way, while package identifiers stay as the lookup key. A
 * material that fails its own step is flagged broken and dropped; a failed shared step breaks
 * those still in the batch.
 */
#include "Graphics/Procedural/PackSubstances.h"

#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Text/Format.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceArchive.h"
#include "Graphics/Procedural/SubstanceKit.h"
#include "Graphics/Procedural/SubstanceProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
constexpr unsigned kPlatformCode = 19;
// Used both for the record and for the linked bytes it points to.
constexpr std::size_t kLinkedDataAlignment = 32;
constexpr const char* kOutputSizeInput = "$outputsize";
constexpr const char* kRandomSeedInput = "$randomseed";
constexpr int kUsageModeInvertedChannels = 3;
constexpr int kUsageModeInvertedGreen = 4;

// Set while a material is prepared for the linker, whose collision callback corrects it.
ProceduralMaterial* s_PackingMaterial = nullptr;

// Without a material the message is logged against instance 0, which serves failures that concern
// the whole batch.
void LogPackingError(const char* message, int line, const ProceduralMaterial* material)
{
    LogMessage(message, 0, "", line, LogMode::Error, material ? material->GetInstanceID() : 0);
}

// The flag outlives this packing: PackSubstances skips a material that already carries it.
void MarkBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->AddFlags(ProceduralMaterial::kFlagBroken);
}

// These two inputs become constants of the linked data when a material has kFlagFixedAtLink.
// PrepareMaterial sets them and FindInputIndices lets them be missing, so both must agree on this
// test.
bool IsLinkTimeInput(const SubstanceInput& input)
{
    return input.name == kOutputSizeInput || input.name == kRandomSeedInput;
}

// Returns null instead of aborting when memory runs out, so callers have to check the result.
std::uint8_t* AllocateLinkedBlock(std::size_t size)
{
    return static_cast<std::uint8_t*>(
        MemoryManager::AllocateAligned(size, kLinkedDataAlignment, MemoryLabel::Substance, AllocateOptions::MayFail));
}

std::uint8_t* CopyLinkedBlock(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t* block = AllocateLinkedBlock(size);
    if (block != nullptr)
        std::memcpy(block, data, size);
    return block;
}

// Takes null. The bytes are freed only when the record owns them, since they may belong to an
// archive's stored link result. The renderer handle is not touched, so a live one has to be
// released before this call.
void FreeRecord(LinkedSubstanceData* record)
{
    if (record == nullptr)
        return;
    if (record->ownsData && record->data != nullptr)
        MemoryManager::DeallocateLabelled(record->data, MemoryLabel::Substance);
    MemoryManager::DeallocateLabelled(record, MemoryLabel::Substance);
}

// Learns the package identifiers of the inputs from a renderer made of the package alone. False when no linker
// could be made for it; a renderer that cannot be made leaves the identifiers as they are.
bool DiscoverInputIdentifiers(ProceduralMaterial& material, SubstanceArchive& archive, SubstanceContext* renderContext)
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // The chain stops at the first step that fails, and later pointers then stay null. That is why
    // both releases below test for null first.
    bool linked =
        substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kPlatformCode) == 0 &&
        substanceLinkerHandleInit(&linker, context) == 0 &&
        substanceLinkerHandlePushAssemblyMemory(linker, archive.GetPackageData(), archive.GetPackageSize()) == 0 &&
        substanceLinkerHandleLink(linker, &data, &size) == 0;
    SubstanceHandle* renderer = nullptr;
    if (linked && substanceHandleInit(&renderer, renderContext, data, size, nullptr) == 0)
    {
        for (SubstanceInput& input : material.GetInputs())
        {
            SubstanceInputDesc desc;
            // The lookup goes by the index stored in the input, not by its place in the list. An
            // index the renderer does not know leaves that identifier alone.
            if (substanceHandleGetInputDesc(renderer, input.internalIndex, &desc) == 0)
                input.internalIdentifier = desc.identifier;
        }
        // The renderer was built on the bytes that the linker returned, so it is released before
        // the linker.
        substanceHandleRelease(renderer);
    }
    if (linker != nullptr)
        substanceLinkerHandleRelease(linker);
    if (context != nullptr)
        substanceLinkerContextRelease(context);
    return linked;
}

// Prepares one material for the main linker; false, with the message logged, when it cannot be linked.
bool PrepareMaterial(ProceduralMaterial& material, SubstanceLinkerHandle* linker, SubstanceContext* renderContext)
{
    SubstanceArchive* archive = material.GetResolvedPackage();
    // Has to be set before the push below, because the callback finds the material to correct
    // through this pointer alone.
    s_PackingMaterial = &material;
    for (ProceduralTexture* texture : material.GetResolvedTextures())
    {
        // An earlier packing left the identifier of a composite here. Starting again from the
        // package's identifier has to come before the push, or it would wipe out a correction made
        // by the collision callback.
        if (texture != nullptr)
            texture->SetLinkedOutputID(texture->GetPackageOutputID());
    }
    // A zero identifier in the first input stands for the whole list not being looked up yet. Once
    // found, the identifiers are kept, and later packings skip the extra link.
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    if (archive != nullptr && !inputs.empty() && inputs.front().internalIdentifier == 0 &&
        !DiscoverInputIdentifiers(material, *archive, renderContext))
    {
        LogPackingError("Failed to initialize substance linker", 258, &material);
        return false;
    }
    // Like the outputs, the inputs are reset before the push so that the callback's renames are
    // what remains.
    for (SubstanceInput& input : inputs)
        input.linkedIdentifier = input.internalIdentifier;
    // A baked material may have lost its package; there is nothing to push then.
    if (archive == nullptr ||
        (!archive->IsPushed() &&
         substanceLinkerHandlePushAssemblyMemory(linker, archive->GetPackageData(), archive->GetPackageSize()) != 0))
    {
        LogPackingError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", 276, &material);
        return false;
    }
    // Materials can share an archive. The mark makes the next one skip the push, and
    // PackSubstances clears it at the end of the batch.
    archive->SetPushed(true);
    if (!ShuffleOutputs(linker, material.GetResolvedTextures(), inputs))
    {
        LogPackingError("Failed to pack substance (ShuffleOutputs)", 286, &material);
        return false;
    }
    if ((material.GetFlags() & ProceduralMaterial::kFlagFixedAtLink) != 0)
    {
        for (const SubstanceInput& input : inputs)
        {
            if (!IsLinkTimeInput(input))
                continue;
            int values[4];
            for (int i = 0; i < 4; ++i)
            {
                // The linker takes integers. Converting NaN or a float outside the int range is
                // undefined, so NaN becomes 0 and the rest is clamped to 2147483520, the largest
                // float below 2^31; INT_MAX itself would round up to 2147483648 and overflow.
                // Fractions are cut towards zero: 8.9 gives 8.
                const float value = input.value.scalar[i];
                values[i] = std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
            }
            if (substanceLinkerHandleSetConstantInput(linker, input.linkedIdentifier, values) != 0)
                break;
        }
    }
    return true;
}

// Gives each input its index in the renderer; false when one that the renderer must have is missing.
bool FindInputIndices(ProceduralMaterial& material, SubstanceHandle* renderer)
{
    // Inputs fixed at link time were turned into constants, so their absence from the renderer is
    // no failure.
    const bool fixedAtLink = (material.GetFlags() & ProceduralMaterial::kFlagFixedAtLink) != 0;
    bool complete = true;
    for (SubstanceInput& input : material.GetInputs())
    {
        input.internalIndex = SubstanceInput::kNotFound;
        SubstanceInputDesc desc;
        // The renderer's input count is not asked for; a non-zero result from the description call
        // ends the search.
        for (unsigned index = 0; substanceHandleGetInputDesc(renderer, index, &desc) == 0; ++index)
        {
            if (desc.identifier == input.linkedIdentifier)
            {
                input.internalIndex = index;
                break;
            }
        }
        // The loop goes on after a miss, so the remaining inputs still get a fresh index.
        if (input.internalIndex == SubstanceInput::kNotFound && !(fixedAtLink && IsLinkTimeInput(input)))
            complete = false;
    }
    return complete;
}

// What links the prepared materials together; null, with the message logged and the materials broken, on failure.
LinkedSubstanceData* Link(SubstanceLinkerHandle* linker, std::vector<ProceduralMaterial*>& linked, std::size_t& size)
{
    void* memory = MemoryManager::AllocateAligned(sizeof(LinkedSubstanceData), kLinkedDataAlignment,
                                                  MemoryLabel::Substance, AllocateOptions::MayFail);
    if (memory == nullptr)
    {
        LogPackingError("Could not allocate memory for Substance data (PackSubstances)", 358, nullptr);
        MarkBroken(linked);
        return nullptr;
    }
    // The memory is raw, so placement new is needed to give the fields their default values before
    // any of them is read.
    auto* record = new (memory) LinkedSubstanceData;
    ProceduralMaterial* single = linked.size() == 1 ? linked.front() : nullptr;
    // Only a batch of one can share its result through the archive: the stored data is filed under
    // a single prototype name, and a larger batch would mix other materials into it.
    const bool shared = single != nullptr && (single->GetFlags() & ProceduralMaterial::kFlagSharedLinkedData) != 0;
    SubstanceArchive* archive = shared ? single->GetResolvedPackage() : nullptr;
    size = 0;
    // An earlier material of the same prototype has already been linked, so its bytes are reused
    // and no link is run. They stay the archive's property, hence ownsData is false.
    if (archive != nullptr && archive->HasLinkedData(single->GetPrototypeName()))
    {
        record->data = archive->GetLinkedData(single->GetPrototypeName());
        record->ownsData = false;
        return record;
    }
    const std::uint8_t* data = nullptr;
    if (substanceLinkerHandleLink(linker, &data, &size) != 0)
    {
        LogPackingError("Failed to pack substances (substanceLinkerHandleLink)", 386, linked.front());
        MarkBroken(linked);
        FreeRecord(record);
        return nullptr;
    }
    if (archive != nullptr)
    {
        const std::string& name = single->GetPrototypeName();
        // SaveLinkedData reports success with a non-zero value, the reverse of the linker calls.
        // On success the record borrows the archive's copy.
        if (archive->HasLinkedData(name) || archive->SaveLinkedData(name, data, size) != 0)
        {
            record->data = archive->GetLinkedData(name);
            record->ownsData = false;
            return record;
        }
        // Failing to store the result costs only the sharing. The material goes on with a copy of
        // its own, which is why this is a warning and nothing is marked broken.
        LogMessage(Format("Failed to save SBSBIN data for material %s", single->GetName()), 0, "", 411,
                   LogMode::Warning, single->GetInstanceID());
        record->data = CopyLinkedBlock(data, size);
        if (record->data == nullptr)
        {
            LogPackingError("Could not allocate memory for Substance linked data", 419, single);
            MarkBroken(linked);
            FreeRecord(record);
            return nullptr;
        }
        return record;
    }
    // The copy is taken while the linker is still alive; PackSubstances releases it right after
    // this function returns, and the renderer is created later from the record's bytes.
    record->data = CopyLinkedBlock(data, size);
    if (record->data == nullptr)
    {
        LogPackingError("Could not allocate memory for Substance linked data", 438, nullptr);
        MarkBroken(linked);
        FreeRecord(record);
        return nullptr;
    }
    return record;
}
} // namespace

unsigned GetSubstancePlatformCode()
{
    return kPlatformCode;
}

// Called by the linker when an identifier is already taken. The match is made on the package's
// identifier, which is never changed here, and only the linked one is replaced: if output 7
// becomes 12, the texture keeps 7 as its package identifier and links as 12. The first match ends
// the search, and without a material in preparation nothing happens.
void OnLinkerIdentifierCollision(int kind, unsigned oldIdentifier, unsigned newIdentifier)
{
    ProceduralMaterial* material = s_PackingMaterial;
    if (material == nullptr)
        return;
    if (kind == kSubstanceLinkerOutputIdentifier)
    {
        for (ProceduralTexture* texture : material->GetResolvedTextures())
        {
            if (texture != nullptr && texture->GetPackageOutputID() == oldIdentifier)
            {
                texture->SetLinkedOutputID(newIdentifier);
                return;
            }
        }
    }
    else if (kind == kSubstanceLinkerInputIdentifier)
    {
        for (SubstanceInput& input : material->GetInputs())
        {
            if (input.internalIdentifier == oldIdentifier)
            {
                input.linkedIdentifier = newIdentifier;
                return;
            }
        }
    }
}

// Builds one composite output for each texture, choosing which source channel feeds each of its
// four channels, and makes that composite the texture's linked output. Returns false at the first
// null texture or refused composite, leaving the textures before it already changed. After success
// the list therefore holds no null, which the selection loop in PackSubstances relies on.
bool ShuffleOutputs(SubstanceLinkerHandle* linker, const std::vector<ProceduralTexture*>& textures,
                    std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            return false;
        const std::uint32_t source = texture->GetLinkedOutputID();
        // Kept because the linked identifier is overwritten below, while PackSubstances selects
        // outputs by this one.
        texture->SetPreShuffleID(source);
        texture->SetStateFlags(texture->GetStateFlags() & ~ProceduralTexture::kStateAltered);

        SubstanceLinkerChannel channels[4];
        int levelFlag = 0;
        const ProceduralTexture* alphaSource = nullptr;
        if (texture->GetUsageMode() == kUsageModeInvertedChannels)
        {
            // The three colour channels all read source channel 1 with the level pair reversed, 1
            // to 0 instead of 0 to 1; alpha reads channel 0 unreversed.
            for (int c = 0; c < 3; ++c)
                channels[c] = {source, 1, 1.0f, 0.0f};
            channels[3] = {source, 0, 0.0f, 1.0f};
            levelFlag = 1;
        }
        else if (texture->GetUsageMode() == kUsageModeInvertedGreen)
        {
            channels[0] = {source, 0, 0.0f, 1.0f};
            channels[1] = {source, 1, 1.0f, 0.0f};
            channels[2] = {source, 2, 0.0f, 1.0f};
            channels[3] = {source, 3, 0.0f, 1.0f};
            levelFlag = 1;
        }
        else
        {
            for (unsigned c = 0; c < 3; ++c)
                channels[c] = {source, c, 0.0f, 1.0f};
            // A texture of the own-alpha type takes its alpha from channel 0 of its source, others
            // from channel 3. An alpha source found below replaces either choice.
            channels[3] = {source, texture->GetType() == ProceduralTexture::kTypeOwnAlpha ? 0u : 3u, 0.0f, 1.0f};
            if (texture->GetAlphaSource() != 0)
            {
                // The alpha source is named by texture type, not by identifier, and the first
                // texture of that type wins. If there is none, the alpha chosen above stays.
                auto found = std::ranges::find_if(textures, [&](const ProceduralTexture* other) {
                    return other != nullptr && other->GetType() == texture->GetAlphaSource();
                });
                if (found != textures.end())
                {
                    alphaSource = *found;
                    channels[3] = {alphaSource->GetLinkedOutputID(), 0, 0.0f, 1.0f};
                }
            }
        }

        const int format =
            texture->GetDeviceFormat() == kTexFormatRGBA32 ? kSubstancePixelRGBA8 : kSubstancePixelPVRTC4;
        unsigned identifier = 0;
        if (substanceLinkerHandleCreateOutputComposite(linker, &identifier, format, 0, 2, channels, levelFlag) != 0)
            return false;
        texture->SetLinkedOutputID(identifier);

        const std::uint32_t own = texture->GetPackageOutputID();
        for (SubstanceInput& input : inputs)
        {
            if (input.alteredTexturesUID.contains(own))
                texture->SetStateFlags(texture->GetStateFlags() | ProceduralTexture::kStateAltered);
            // An input that changes the alpha source also changes this texture, so the dependency
            // is written into the input's set. With texture 9 taking its alpha from 7, a set of
            // {7} becomes {7, 9}, and 9 is marked as altered.
            if (alphaSource != nullptr && input.alteredTexturesUID.contains(alphaSource->GetPackageOutputID()))
            {
                input.alteredTexturesUID.insert(own);
                texture->SetStateFlags(texture->GetStateFlags() | ProceduralTexture::kStateAltered);
            }
        }
    }
    return true;
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    // Held until the function returns, so it also covers s_PackingMaterial and the creation of the
    // renderer.
    const ScopedLock lock(GetProceduralInputMutex());
    const SubstanceProcessing* queue = GetSubstanceProcessing();
    SubstanceContext* renderContext = queue ? queue->GetRenderContext() : nullptr;

    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kPlatformCode) != 0 ||
        substanceLinkerContextSetCallback(context, kSubstanceLinkerCallbackIdentifierCollision,
                                          OnLinkerIdentifierCollision) != 0 ||
        substanceLinkerHandleInit(&linker, context) != 0)
    {
        LogPackingError("Failed to initialize substance linker", 196, nullptr);
        MarkBroken(materials);
        // The context may exist even though a later step failed; the linker is made last, so there
        // is none to release here.
        if (context != nullptr)
            substanceLinkerContextRelease(context);
        return;
    }

    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : materials)
    {
        if (material->IsBroken())
            continue;
        if (PrepareMaterial(*material, linker, renderContext))
            linked.push_back(material);
        else
            material->AddFlags(ProceduralMaterial::kFlagBroken);
    }

    LinkedSubstanceData* record = nullptr;
    std::size_t size = 0;
    // Clearing the selection has to come first, so that just the outputs picked in the loop below
    // end up in the linked data.
    if (!linked.empty() && substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0) != 0)
    {
        LogPackingError("Failed to pack substances (substanceLinkerHandleSelectOutputs)", 325, nullptr);
        MarkBroken(linked);
        linked.clear();
    }
    // Runs from the back because a failing material is erased on the spot: the entries that move
    // down have been handled already, and the indices still to come stay valid.
    for (std::size_t i = linked.size(); i-- > 0;)
    {
        ProceduralMaterial* material = linked[i];
        for (const ProceduralTexture* texture : material->GetResolvedTextures())
        {
            if (substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select,
                                                   texture->GetPreShuffleID()) != 0)
            {
                LogPackingError("Failed to pack substance (Substance_Linker_Select_Select)", 338, material);
                material->AddFlags(ProceduralMaterial::kFlagBroken);
                linked.erase(linked.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (!linked.empty())
        record = Link(linker, linked, size);

    // Goes over the whole batch, not just the linked materials, since one that failed after its
    // push also left its archive marked. A mark left behind would make the next packing skip the
    // push into its new linker.
    for (ProceduralMaterial* material : materials)
    {
        if (SubstanceArchive* archive = material->GetResolvedPackage())
            archive->SetPushed(false);
    }
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(context);
    s_PackingMaterial = nullptr;
    // Null means that no material was left to link or that Link failed; the materials concerned
    // have been flagged by then.
    if (record == nullptr)
        return;

    if (substanceHandleInit(&record->handle, renderContext, record->data, size, nullptr) != 0)
    {
        LogPackingError("Failed to pack substances (substanceHandleInit)", 459, linked.front());
        MarkBroken(linked);
        FreeRecord(record);
        return;
    }
    for (ProceduralMaterial* material : linked)
    {
        // A miss affects this material alone. It is flagged and gets no record, while the others
        // go on to share it.
        if (!material->GetInputs().empty() && !FindInputIndices(*material, record->handle))
        {
            LogPackingError("Failed to pack substances (SubstanceInputDesc)", 500, material);
            material->AddFlags(ProceduralMaterial::kFlagBroken);
            continue;
        }
        material->AttachLinkedData(record);
    }
    // No material took the record, so nobody else would free it. The renderer goes first because
    // it was created on the record's data.
    if (record->referenceCount == 0)
    {
        substanceHandleRelease(record->handle);
        FreeRecord(record);
    }
}
