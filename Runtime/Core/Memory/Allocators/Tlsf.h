// A two-level segregated fit heap: allocation and release in constant time, with free neighbours merged at once. The
// heap lives entirely inside the word-aligned memory it is given, and its blocks are word-aligned. The caller locks.
#pragma once

#include <cstddef>

struct TlsfHeap;

using TlsfWalker = void (*)(void* memory, std::size_t size, bool used, void* user);

// The limits on the bytes given to tlsf_create.
extern const std::size_t kTlsfMinPoolSize;
extern const std::size_t kTlsfMaxPoolSize;

// Prints the limits and answers null when `bytes` is outside them.
TlsfHeap* tlsf_create(void* memory, std::size_t bytes);
// Afterwards the memory is the caller's again, to free or reuse.
void tlsf_dispose(TlsfHeap* heap);

void* tlsf_allocate(TlsfHeap* heap, std::size_t size);
void tlsf_release(TlsfHeap* heap, void* memory);
// As realloc, within the heap. A failure answers null and keeps the old block.
void* tlsf_resize(TlsfHeap* heap, void* memory, std::size_t size);
// Rounds a request up to the start of a size class, so that the block can serve the same request again once it is free.
std::size_t tlsf_round_to_class(std::size_t size);

// Zero when the heap is consistent, otherwise minus the number of failed checks.
int tlsf_verify(TlsfHeap* heap);
// Visits every block in address order. Without a walker, prints a line for each.
void tlsf_walk_pool(TlsfHeap* heap, TlsfWalker walker, void* user);
