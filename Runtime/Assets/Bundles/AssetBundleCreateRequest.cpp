/*
 * Carries a bundle from bytes to object in three steps. The constructor checks the header, feeds
 * all the bytes to a stream and queues the request; the loading thread then waits for the stream
 * to finish. Last, the main thread extracts the bundle from it and marks the request done.
 */
#include "Assets/Bundles/AssetBundleCreateRequest.h"

#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Log.h"

OperationRef<AssetBundleCreateRequest> AssetBundleCreateRequest::Create(std::span<const std::uint8_t> bytes)
{
    return OperationRef<AssetBundleCreateRequest>(new AssetBundleCreateRequest(bytes));
}

AssetBundleCreateRequest::AssetBundleCreateRequest(std::span<const std::uint8_t> bytes)
{
    VeltoWebStreamHeader header;
    const HeaderParseResult result = ParseVeltoWebStreamHeader(header, bytes);
    if (result != HeaderParseResult::Complete)
    {
        LogError(result == HeaderParseResult::Invalid ? "Error parsing asset bundle" : "Asset bundle is incomplete");
        MarkDone();
        return;
    }
    m_Stream = ShareStream(*new VeltoWebStream());
    m_Stream->SetPriority(GetPreloadManager().GetLoadingPriority());
    m_Stream->FeedData(bytes, true);
    GetPreloadManager().Enqueue(*this);
}

float AssetBundleCreateRequest::GetProgress()
{
    // A request refused by the constructor is done but has no stream, so m_Stream is touched only
    // before completion.
    if (!IsDone())
    {
        m_Stream->UpdateProgress();
        m_Progress = m_Stream->GetProgress();
    }
    return m_Progress;
}

void AssetBundleCreateRequest::LoadOnLoadingThread()
{
    m_Stream->WaitForCompletion();
}

void AssetBundleCreateRequest::IntegrateOnMainThread()
{
    m_Bundle = ExtractAssetBundle(m_Stream.get(), "<unknown>", m_Checks);
    MarkDone();
}
