// Counts, for each thread, how many scopes of one kind are open on it: a guard declares one, and the depth says how
// deep the calls that made it are nested. `Tag` tells the kinds apart, each with a count of its own.
#pragma once

template <class Tag>
class NestingDepth
{
public:
    NestingDepth() { ++s_Depth; }
    ~NestingDepth() { --s_Depth; }
    NestingDepth(const NestingDepth&) = delete;
    NestingDepth& operator=(const NestingDepth&) = delete;

    // The scopes of this kind open on the calling thread, this one among them.
    static int Get() { return s_Depth; }

private:
    static inline thread_local int s_Depth = 0;
};
