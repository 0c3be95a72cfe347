// A run of a container between two iterators, for range-for. It stands where std::ranges::subrange would, which
// clang 14 cannot compile over the standard library of this system, and the fuzz targets are built with clang 14.
#pragma once

template <class Iterator>
struct IteratorRange
{
    Iterator first;
    Iterator last;

    Iterator begin() const { return first; }
    Iterator end() const { return last; }
    bool empty() const { return first == last; }
};

template <class Iterator>
IteratorRange(Iterator, Iterator) -> IteratorRange<Iterator>;
