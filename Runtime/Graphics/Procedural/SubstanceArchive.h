// A package of procedural textures: the bytes of its graph, a flag that says the package is in the linker of the
// packing under way, and the linked data that materials sharing a prototype name take from it. The archive owns the
// cached blocks and frees them when it goes. Main thread, except that the packing (on the generation thread, which
// holds the procedural input mutex) reads the bytes, the flag and the cache.
#pragma once

#include "Objects/NamedObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SubstanceArchive : public NamedObject
{
    DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject)

public:
    explicit SubstanceArchive(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const std::uint8_t* GetPackageData() const { return m_PackageData.data(); }
    std::size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(std::vector<std::uint8_t> data) { m_PackageData = std::move(data); }

    bool HasLinkedData(const std::string& prototypeName) const;
    // Null when there is none.
    std::uint8_t* GetLinkedData(const std::string& prototypeName) const;
    // A copy under the name; 0, with a warning, when the name has data already or memory runs out.
    int SaveLinkedData(const std::string& prototypeName, const std::uint8_t* data, std::size_t size);

    bool IsPushed() const { return m_IsPushed; }
    void SetPushed(bool pushed) { m_IsPushed = pushed; }

protected:
    ~SubstanceArchive() override;

private:
    std::vector<std::uint8_t> m_PackageData;
    std::map<std::string, std::uint8_t*> m_LinkedDataCache;
    bool m_IsPushed = false;
};
