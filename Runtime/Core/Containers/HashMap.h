// An open-addressing map from integers, with its storage under the label STL. Each map gives up two key values, to mark
// empty and deleted buckets; neither may be inserted or erased, though both may be looked up. Inserting invalidates
// iterators and references; erasing does not. One writing thread at a time.
#pragma once

#include "Core/Memory/LabelledAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

// Robert Jenkins' 32-bit integer hash.
struct IntegerHash
{
    constexpr std::size_t operator()(std::uint32_t a) const
    {
        a = (a + 0x7ED55D16) + (a << 12);
        a = (a ^ 0xC761C23C) ^ (a >> 19);
        a = (a + 0x165667B1) + (a << 5);
        a = (a + 0xD3A2646C) ^ (a << 9);
        a = (a + 0xFD7046C5) + (a << 3);
        a = (a ^ 0xB55A4F09) ^ (a >> 16);
        return a;
    }
};

template <class Key, class Value, class Hash = IntegerHash>
class HashMap : public google::dense_hash_map<Key, Value, Hash, std::equal_to<Key>,
                                              LabelledAllocator<std::pair<const Key, Value>>>
{
    using Base = typename HashMap::dense_hash_map;

public:
    HashMap(const Key& emptyKey, const Key& deletedKey, std::size_t expectedSize = 0) : Base(expectedSize)
    {
        Base::set_empty_key(emptyKey);
        Base::set_deleted_key(deletedKey);
    }

    bool contains(const Key& key) const { return Base::find(key) != Base::end(); }

    // Asks the processor to fetch the bucket where a lookup of the key starts, so that the lookup, if it comes soon,
    // need not wait for memory. A large map scatters even neighbouring keys over more memory than the caches hold.
    // The buckets end where the end iterator points.
    void prefetch(const Key& key) const
    {
        const auto* buckets = Base::end().pos - Base::bucket_count();
        __builtin_prefetch(buckets + (Base::hash_funct()(key) & (Base::bucket_count() - 1)));
    }
};
