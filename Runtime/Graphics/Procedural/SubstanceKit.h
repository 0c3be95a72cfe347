// The texture generator behind procedural materials, in two halves: a linker, which takes packages (graphs of
// patterns over named inputs), adds composite outputs that rearrange the channels of others, keeps the selected
// outputs, turns chosen inputs into constants and links all of it into one block of linked data; and a renderer
// handle, made from such a block, which holds the current input values and renders the selected outputs.
//
// A package is text: a first line "substance-package 1", then one line for each input and each output.
//
//     input ID NAME INTERNAL_TYPE V0 V1 V2 V3      an input and its default value
//     output ID PATTERN INPUT_ID...                a pattern over up to four inputs
//
// Patterns: "solid" (colour), "gradient" (bottom colour, top colour), "checker" (colour, colour, tiles), "stripes"
// (colour, colour, count) and "noise" (seed, cells). The input "$outputsize" gives the rendered size as two base-2
// logarithms; without it a render takes the size its caller gives. Linked data starts with its own byte size, so a
// handle can be made from a block whose size the caller does not know. Every call answers 0 for success.
//
// A handle belongs to one thread at a time; nothing here locks. The linker's callback runs on the linking thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;
struct SubstanceContext;
struct SubstanceHandle;

inline constexpr unsigned kSubstanceLinkerVersion = 0x10001;

// What the kit answers besides 0.
enum SubstanceKitError
{
    kSubstanceErrorArgument = 1,
    kSubstanceErrorVersion = 2,
    kSubstanceErrorPackage = 3,
    kSubstanceErrorUnknownIdentifier = 4,
    kSubstanceErrorFormat = 5,
    kSubstanceErrorNothingSelected = 6,
    kSubstanceErrorLinkedData = 7,
    kSubstanceErrorIndex = 8,
};

// Modes of substanceLinkerHandleSelectOutputs.
enum SubstanceLinkerSelect
{
    Substance_Linker_Select_Select = 1,
    Substance_Linker_Select_UnselectAll = 2,
};

// The callback kind that reports identifiers the linker had to change, and what changed: an output or an input.
inline constexpr int kSubstanceLinkerCallbackIdentifierCollision = 4;
enum SubstanceLinkerIdentifierKind
{
    kSubstanceLinkerOutputIdentifier = 0,
    kSubstanceLinkerInputIdentifier = 1,
};
using SubstanceLinkerCollisionCallback = void (*)(int kind, unsigned oldIdentifier, unsigned newIdentifier);

// Pixel formats of outputs: bytes R, G, B, A; or PVRTC at 4 bits a texel, made by averaging each block.
enum SubstancePixelFormat
{
    kSubstancePixelRGBA8 = 0,
    kSubstancePixelPVRTC4 = 7,
};

// One channel of a composite output: channel `channel` (0 red to 3 alpha) of output `output`, mapped from 0..1 to
// `levelLow`..`levelHigh` when the output applies levels.
struct SubstanceLinkerChannel
{
    unsigned output = 0;
    unsigned channel = 0;
    float levelLow = 0.0f;
    float levelHigh = 1.0f;
};

// The first field is the input's identifier.
struct SubstanceInputDesc
{
    unsigned identifier = 0;
    int internalType = 0;
};

// A rendered output as the handle holds it until its next render: every level of the mip chain, largest first.
struct SubstanceRenderedOutput
{
    const std::uint8_t* pixels = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    int format = kSubstancePixelRGBA8;
    // 0: the full chain.
    int mipCount = 0;
};

int substanceContextInit(SubstanceContext** context);
int substanceContextRelease(SubstanceContext* context);

int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned version, unsigned platform);
int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, int kind,
                                      SubstanceLinkerCollisionCallback callback);
int substanceLinkerContextRelease(SubstanceLinkerContext* context);

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, std::size_t size);
// `reserved` and `outputKind` are 0 and 2; a level flag of 0 copies the channels without levels.
int substanceLinkerHandleCreateOutputComposite(SubstanceLinkerHandle* handle, unsigned* identifier, int format,
                                               int reserved, int outputKind, const SubstanceLinkerChannel channels[4],
                                               int levelFlag);
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, unsigned identifier);
int substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, unsigned identifier, const int values[4]);
// Keeps the selected outputs and the composites made over them, or every output when none is selected. The data
// stays valid until the handle is released.
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const std::uint8_t** data, std::size_t* size);
int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);

// `size` 0 takes the size the block states. `memory` is reserved and null. The block may be freed afterwards.
int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, std::size_t size,
                        void* memory);
// Answers non-zero past the last input. Constant inputs are not listed.
int substanceHandleGetInputDesc(SubstanceHandle* handle, unsigned index, SubstanceInputDesc* desc);
int substanceHandleSetInput(SubstanceHandle* handle, unsigned index, const float values[4]);
// Renders the listed outputs (all selected ones when `count` is 0) at the package's size, or else at
// 2^log2Width x 2^log2Height.
int substanceHandleRender(SubstanceHandle* handle, const unsigned* outputs, std::size_t count, int log2Width,
                          int log2Height);
int substanceHandleGetOutput(SubstanceHandle* handle, unsigned output, SubstanceRenderedOutput* rendered);
// How many renders the handle ran, and the thread of the last one.
int substanceHandleGetRenderStatistics(SubstanceHandle* handle, int* renders, std::uintptr_t* lastThread);
int substanceHandleRelease(SubstanceHandle* handle);
