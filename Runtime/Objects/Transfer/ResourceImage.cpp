/*
 * Reads a whole file into memory while the image is constructed, or keeps just the path when it is
 * streamed.
 */
#include "Objects/Transfer/ResourceImage.h"

#include "Core/Files/File.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Log/Log.h"

ResourceImage::ResourceImage(std::string path, bool streamed) : m_Path(std::move(path))
{
    if (!streamed)
        Load();
}

void ResourceImage::Load()
{
    File file;
    if (!file.Open(m_Path, FileMode::Read, {.quiet = true}))
    {
        LogError("Resource image couldn't be loaded completely");
        return;
    }

    // The bound is checked before memory is taken, so an oversized file costs none.
    const std::uint64_t length = static_cast<std::uint64_t>(GetFileLength(m_Path));
    if (length > kResourceImageFileBound)
    {
        LogError("Resource image " + m_Path + " " + DescribeOverBound(length, kResourceImageFileBound) +
                 "; it is not loaded");
        return;
    }
    // The second resize cuts the buffer to what Read returned: if 60 of 100 bytes arrive, 60 are
    // kept and the check below logs it. An empty file skips both and passes as 0 == 0.
    if (length != 0 && m_Bytes.resize_uninitialized(length))
        m_Bytes.resize_uninitialized(file.Read(m_Bytes.data(), length));
    if (m_Bytes.size() != length)
        LogError("Resource image couldn't be loaded completely");
}
