/*
 * Skins meshes on the CPU, as scheduler jobs where possible and at once on the calling thread
 * otherwise. BeginSkinning opens a group, SkinMesh adds one record and its job, and EndSkinning
 * waits and cleans up, in that order. m_SkinningJobs owns the records, mapped streams and matrices
 * meanwhile.
 */
#include "Core/Log/Log.h"
#include "Core/Threads/JobScheduler.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Meshes/SkinMeshInfo.h"

namespace
{
int RunSkinningJob(void* userData)
{
    SkinMeshCPU(*static_cast<const SkinMeshInfo*>(userData));
    return 0;
}
} // namespace

void GfxDeviceGLES20::BeginSkinning(int jobCount)
{
    m_SkinningJobs.clear();
    m_SkinningJobs.reserve(static_cast<std::size_t>(std::max(jobCount, 0)));
    JobScheduler* scheduler = GetJobScheduler();
    // With no scheduler or no jobs, kNoGroup makes SkinMesh run its work inline.
    m_SkinningGroup = scheduler != nullptr && jobCount > 0 ? scheduler->BeginGroup(jobCount) : JobScheduler::kNoGroup;
}

// Takes charge of the matrices: they are freed here when mapping fails, otherwise in EndSkinning.
bool GfxDeviceGLES20::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    auto job = std::make_unique<SkinningJob>();
    job->info = skin;
    job->vbo = vbo;
    if (vbo != nullptr)
    {
        VertexStreamData mapped;
        if (!vbo->MapVertexStream(mapped, 0))
        {
            FreeSkinMatrices(job->info);
            return false;
        }
        job->info.destination = mapped.buffer;
    }
    ++m_Stats.skinnedMeshes;
    m_Stats.skinnedVertices += skin.vertexCount;
    // The record's copy must not move until the job has run: the list holds it by pointer.
    SkinMeshInfo* info = &job->info;
    m_SkinningJobs.push_back(std::move(job));
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler == nullptr || m_SkinningGroup == JobScheduler::kNoGroup ||
        !scheduler->SubmitJob(m_SkinningGroup, RunSkinningJob, info))
    {
        RunSkinningJob(info);
    }
    return true;
}

void GfxDeviceGLES20::EndSkinning()
{
    // The wait comes before unmapping, as running jobs still write into the mapped streams.
    if (JobScheduler* scheduler = GetJobScheduler(); scheduler != nullptr && m_SkinningGroup != JobScheduler::kNoGroup)
        scheduler->WaitForGroup(m_SkinningGroup);
    m_SkinningGroup = JobScheduler::kNoGroup;
    for (auto& job : m_SkinningJobs)
    {
        if (job->vbo != nullptr)
            job->vbo->UnmapVertexStream(0);
        FreeSkinMatrices(job->info);
    }
    m_SkinningJobs.clear();
}
