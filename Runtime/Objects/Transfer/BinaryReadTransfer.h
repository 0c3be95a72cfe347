// Fills the fields of a walk from a range of a block source. Damaged data is logged once and then
// reads as zeros and empty containers; no stored count is believed beyond the bytes that are left.
// The source must live until End().
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Transfer/CachedReader.h"
#include "Objects/Transfer/LeastSizeTransfer.h"
#include "Objects/Transfer/ResourceImage.h"
#include "Objects/Transfer/TransferBase.h"

class BinaryReadTransfer : public TransferBase<BinaryReadTransfer>
{
public:
    static constexpr bool IsReading() { return true; }

    BinaryReadTransfer(CacheReaderBase& source, std::size_t start, std::size_t size, TransferFlags flags);

    // Releases the source and answers the final position.
    std::size_t End() { return m_Reader.End(); }
    std::size_t GetPosition() const { return m_Reader.GetPosition(); }
    bool HasFailed() const { return m_Reader.HasFailed(); }

    void Read(TransferredNumber auto& value) { m_Reader.Read(&value, sizeof(value)); }
    void Read(bool& value) { value = ReadValue<std::uint8_t>() != 0; }
    void ReadBytes(void* destination, std::size_t size) { m_Reader.Read(destination, size); }
    void Align() { m_Reader.Align(); }

    // Fails the read and answers 0 when the data left cannot hold that many elements.
    std::size_t ReadArraySize(std::size_t leastElementSize = 1);

    void TransferPrimitive(TransferredNumber auto& value) { Read(value); }
    void TransferPPtr(std::int32_t& instanceID);

    // With an active resource image this consumes the field and leaves the container as it is.
    template <class Container>
    void TransferArray(Container& container, TransferMetaFlags)
    {
        if (HasActiveResourceImage())
            ReadFromResourceImage(sizeof(ElementOf<Container>));
        else if constexpr (KeyedContainer<Container>)
            ReadKeyed(container);
        else
            ReadSequence(container);
    }

    void TransferTypeless(std::size_t& size, const char*, TransferMetaFlags = kNoMetaFlags) { size = ReadArraySize(); }
    // A null destination skips the bytes.
    void TransferTypelessData(std::size_t size, void* destination);

    // The images of the file being read. They outlive the transfer and whatever is used in place.
    void SetResourceImages(const ResourceImageSet& images) { m_Images = images; }

    // Says that the next array lies in that image, if the file has it.
    void SetActiveResourceImage(ResourceImageKind kind);
    bool HasActiveResourceImage() const { return m_ActiveImage != nullptr; }

    // Logs an error and answers null without an active image or when the bytes are not inside it.
    const std::uint8_t* GetResourceImagePointer(std::size_t offset, std::size_t size) const;

    // Both read a field stored as a count and an offset, and clear the active image. The first
    // answers the elements' bytes in place, or none if they are not there.
    std::span<const std::uint8_t> ReadFromResourceImage(std::size_t elementSize);
    StreamedResource ReadStreamedResource();

private:
    template <class T>
    T ReadValue()
    {
        T value;
        Read(value);
        return value;
    }

    static void Resize(auto& container, std::size_t count) { container.resize(count); }

    template <class T>
    static void Resize(dynamic_array<T>& array, std::size_t count)
    {
        // A view must not be read into: its memory is someone else's.
        if (!array.owns_data())
            array.clear_dealloc();
        array.resize_initialized(count);
    }

    template <class Container>
    void ReadSequence(Container& container)
    {
        using Element = ElementOf<Container>;
        const std::size_t count = ReadArraySize(GetLeastStoredSize<Element>(GetFlags()));
        Resize(container, count);
        if constexpr (BulkContainer<Container>)
        {
            ReadBytes(container.data(), container.size() * sizeof(Element));
        }
        else
        {
            for (Element& element : container)
                Transfer(element, "data");
        }
    }

    template <class Container>
    void ReadKeyed(Container& container)
    {
        container.clear();
        for (std::size_t left = ReadArraySize(GetLeastStoredSize<ElementOf<Container>>(GetFlags()));
             left > 0 && !HasFailed(); --left)
        {
            ElementOf<Container> element{};
            Transfer(element, "data");
            container.insert(container.end(), std::move(element));
        }
    }

    CachedReader m_Reader;
    ResourceImageSet m_Images{};
    const ResourceImage* m_ActiveImage = nullptr;
};
