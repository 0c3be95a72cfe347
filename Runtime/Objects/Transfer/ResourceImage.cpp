#include "Objects/Transfer/ResourceImage.h"

#include "Core/Files/File.h"
#include "Core/Files/FileSystem.h"
#include "Core/Log/Log.h"

ResourceImage::ResourceImage(std::string path, bool streamed) : m_Path(std::move(path))
{
    if (!streamed && !Load())
        LogError("Resource image couldn't be loaded completely");
}

bool ResourceImage::Load()
{
    File file;
    if (!file.Open(m_Path, FileMode::Read, {.quiet = true}))
        return false;

    const std::size_t length = GetFileLength(m_Path);
    if (length != 0 && m_Bytes.resize_uninitialized(length))
        m_Bytes.resize_uninitialized(file.Read(m_Bytes.data(), length));
    return m_Bytes.size() == length;
}
