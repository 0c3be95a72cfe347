// The fixture of tests that run on real data: Tests/Content, compiled by the builder into the temporary folder. The
// data files lie in that folder and the bundles below it. Nothing is loaded until StartPlayer.
#pragma once

#include "Objects/GameObject.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"
#include "Objects/Transform.h"
#include "Tests/Support/AssetTest.h"

#include <thread>

// An asset with a reference and a list of structures whose defaults are not zero.
class Swatch final : public NamedObject
{
    DECLARE_OBJECT_CLASS_WITH_ID(Swatch, NamedObject, ClassID{216}, false)

public:
    struct Stop
    {
        bool isLit = true;
        float weight = 0.5f;
        std::string label;

        static constexpr const char* GetTypeString() { return "Stop"; }

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    explicit Swatch(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<Stop> m_Stops;
    PPtr<Swatch> m_Next;
};

// A component that refers to an asset, a transform and a prefab.
class Holder final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(Holder, Component, ClassID{217}, false)

public:
    explicit Holder(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoadedThreaded() override { m_ReadingThread = std::this_thread::get_id(); }

    PPtr<Swatch> m_Swatch;
    PPtr<Transform> m_Target;
    PPtr<GameObject> m_Prefab;
    std::thread::id m_ReadingThread;
};

class BuiltContentTest : public AssetTest
{
protected:
    void SetUp() override;
    void RegisterTestClasses() override;

    // Builds the copy of the content in "Content" again, with a new persistent manager. Before StartPlayer only.
    void Build();

    // Loads the global managers and the first level.
    static void StartPlayer();
    // Replaces the level within one frame.
    static void LoadLevel(std::string_view name);

    // The holder of an active game object, by path; null when there is none.
    static Holder* FindHolder(std::string_view path);
    static std::vector<std::string> ListLoadedSwatches();
};
