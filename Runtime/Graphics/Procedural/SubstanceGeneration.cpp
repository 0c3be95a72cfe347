// The generation side of the queue: a thread that sleeps on the semaphore and, while work remains, links the
// materials that wait and renders the rebuild jobs, leaving each finished job in the result list for the main thread.
// A material's output size is 2^m_Width x 2^m_Height unless its package has "$outputsize". Image inputs are carried
// but no pattern of the generator reads them.
#include "Graphics/Procedural/SubstanceProcessing.h"

#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Graphics/Procedural/PackSubstances.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceKit.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kLargestLog2Side = 11;
constexpr std::uint32_t kToSend = SubstanceInput::kSendToGenerator | SubstanceInput::kValueStored;
} // namespace

void SubstanceProcessing::StartGeneration()
{
    if (m_Thread.IsRunning())
        return;
    m_Quit = false;
    m_Thread.Run(GenerationThreadEntry, this);
    SetProcessingPriority(m_PriorityLevel);
}

void SubstanceProcessing::StopGeneration()
{
    if (!m_Thread.IsRunning())
        return;
    m_Quit = true;
    m_Semaphore.Signal();
    m_Thread.WaitForExit(true);
    // A thread that saw the quit flag before it waited leaves that signal, and any post it had not taken, behind;
    // a thread started later would wake to them at once. The work itself stays in the lists for the next frame's post.
    while (m_Semaphore.TryTakeSignal())
    {
    }
}

int SubstanceProcessing::GenerationThreadEntry(void* queue)
{
    static_cast<SubstanceProcessing*>(queue)->GenerationLoop();
    return 0;
}

void SubstanceProcessing::GenerationLoop()
{
    m_GenerationThreadID = Thread::GetCurrentThreadID();
    while (!m_Quit)
    {
        m_Semaphore.WaitForSignal();
        while (!m_Quit && ProcessPendingWork())
        {
        }
    }
}

bool SubstanceProcessing::ProcessPendingWork()
{
    bool worked = false;
    if (CountWaiting() != 0)
    {
        LinkWaitingMaterials();
        worked = true;
    }
    SubstanceJob* job = nullptr;
    {
        // The job becomes current before it leaves the list, so a removal never misses it.
        const ScopedLock current(m_CurrentJobMutex);
        const ScopedLock rebuilds(m_RebuildMutex);
        if (!m_RebuildList.empty())
        {
            job = m_RebuildList.front();
            m_RebuildList.pop_front();
            m_CurrentJob = job;
        }
    }
    if (job == nullptr)
        return worked;
    {
        const ScopedLock lock(m_CurrentMaterialMutex);
        m_CurrentMaterial = job->material;
    }
    RenderJob(*job);
    // In the result list before it stops being current, for the same reason.
    AppendResult(job);
    ClearCurrentJob();
    return true;
}

void SubstanceProcessing::ClearCurrentJob()
{
    {
        const ScopedLock lock(m_CurrentJobMutex);
        m_CurrentJob = nullptr;
    }
    const ScopedLock lock(m_CurrentMaterialMutex);
    m_CurrentMaterial = nullptr;
}

// Materials stay in the waiting list until their rebuild jobs stand in the rebuild list, so a wait for the load
// stamp sees them all along; the processing mutex keeps them alive meanwhile.
void SubstanceProcessing::LinkWaitingMaterials()
{
    const ScopedLock inputs(GetProceduralInputMutex());
    const ScopedLock processing(m_ProcessingMutex);
    std::vector<ProceduralMaterial*> materials;
    {
        const ScopedLock waiting(m_WaitingMutex);
        materials = m_WaitingList;
    }
    PackSubstances(materials);
    {
        const ScopedLock rebuilds(m_RebuildMutex);
        for (ProceduralMaterial* material : materials)
        {
            if (material->IsBroken() || material->GetLinkedData() == nullptr || FindJob(m_RebuildList, *material))
                continue;
            auto* job = new SubstanceJob;
            job->material = material;
            m_RebuildList.push_back(job);
        }
    }
    const ScopedLock waiting(m_WaitingMutex);
    std::erase_if(m_WaitingList, [&](ProceduralMaterial* material) {
        return std::ranges::find(materials, material) != materials.end();
    });
}

void SubstanceProcessing::RenderJob(SubstanceJob& job)
{
    ProceduralMaterial& material = *job.material;
    const ScopedLock inputs(GetProceduralInputMutex());
    for (const auto& [name, value] : job.inputValues)
        material.ApplyInputValue(name, value);
    SubstanceHandle* handle = material.GetRendererHandle();
    if (material.IsBroken() || handle == nullptr)
        return;

    // A handle shared with other materials holds their values: then every input goes again.
    const bool sendAll = m_LastRenderedMaterial != &material;
    m_LastRenderedMaterial = &material;
    for (SubstanceInput& input : material.GetInputs())
    {
        if (!sendAll && (input.flags & kToSend) == 0)
            continue;
        if (SubstanceInput::CountComponents(input.internalType) == 0 ||
            input.internalIndex == SubstanceInput::kNotFound)
            continue;
        substanceHandleSetInput(handle, input.internalIndex, input.value.scalar.data());
        input.flags &= ~SubstanceInput::kSendToGenerator;
    }

    std::vector<unsigned> outputs;
    for (const ProceduralTexture* texture : material.GetResolvedTextures())
    {
        if (texture != nullptr)
            outputs.push_back(texture->GetLinkedOutputID());
    }
    const int log2Width = std::clamp(material.GetWidth(), 0, kLargestLog2Side);
    const int log2Height = std::clamp(material.GetHeight(), 0, kLargestLog2Side);
    if (outputs.empty() || substanceHandleRender(handle, outputs.data(), outputs.size(), log2Width, log2Height) != 0)
        return;
    for (ProceduralTexture* texture : material.GetResolvedTextures())
    {
        SubstanceRenderedOutput rendered;
        if (texture == nullptr || substanceHandleGetOutput(handle, texture->GetLinkedOutputID(), &rendered) != 0)
            continue;
        auto* buffer =
            static_cast<std::uint8_t*>(MemoryManager::AllocateDefaultAligned(rendered.size, MemoryLabel::Substance));
        if (buffer == nullptr)
            continue;
        std::memcpy(buffer, rendered.pixels, rendered.size);
        SubstanceTextureOutput& output = job.outputs[texture];
        if (output.buffer != nullptr)
            MemoryManager::DeallocateLabelled(output.buffer, MemoryLabel::Substance);
        output.buffer = buffer;
        output.bufferSize = rendered.size;
        output.width = static_cast<std::uint16_t>(rendered.width);
        output.height = static_cast<std::uint16_t>(rendered.height);
        output.pixelFormat = static_cast<std::uint8_t>(rendered.format);
        output.channelOrder = 0;
        output.mipCount = static_cast<std::uint8_t>(rendered.mipCount);
    }
}
