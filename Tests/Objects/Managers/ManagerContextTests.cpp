/*
 * Checks the table that maps manager slots to classes and to live managers, together with the
 * renamed player settings fields and the default cursor record. The slot tests read the table
 * directly or through its accessors, and the fixture supplies a running set of managers, such as
 * the time manager.
 */
#include "Objects/Managers/CursorRecord.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TagManager.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Tests/Support/GameManagersTest.h"

namespace
{
using ManagerContextTest = GameManagersTest;

ClassID ClassOfSlot(ManagerSlot slot)
{
    return GetManagerContext().managerClassIDs[static_cast<std::size_t>(slot)];
}

TEST_F(ManagerContextTest, SlotsKnowTheirClassOnlyWhenItIsRegistered)
{
    InitializeManagerContext();

    EXPECT_EQ(ClassOfSlot(ManagerSlot::TagManager), ClassID::TagManager);
    EXPECT_EQ(ClassOfSlot(ManagerSlot::TimeManager), ClassID::TimeManager);
    EXPECT_EQ(ClassOfSlot(ManagerSlot::DelayedCallManager), ClassID::DelayedCallManager);
    // The slot exists, but its class is not registered, so the class is Undefined and the lookup
    // gives null.
    EXPECT_EQ(ClassOfSlot(ManagerSlot::NetworkManager), ClassID::Undefined);
    EXPECT_EQ(GetGameManagerFromContext(ManagerSlot::NetworkManager), nullptr);
    EXPECT_STREQ(GetGameManagerFromContext(ManagerSlot::TimeManager)->GetName(), "TimeManager");
}

// Stored player settings that still use the web screen sizes' former names are read into the new fields.
TEST_F(ManagerContextTest, PlayerSettingsKnowTheFormerNamesOfTheWebScreenSizes)
{
    const TransferNameConversions& names = TransferNameConversions::Get();
    EXPECT_TRUE(names.HasFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"));
    EXPECT_TRUE(names.HasFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"));
}

TEST_F(ManagerContextTest, ADestroyedManagerLeavesEverySlotItHeldAndNoOther)
{
    TagManager* manager = CreateObject<TagManager>();
    SetManagerInContext(ManagerSlot::TagManager, manager);
    // One manager in two slots: clearing just the first match on destruction would leave a
    // dangling pointer here. The time manager shows that other slots are kept.
    SetManagerInContext(ManagerSlot::NavMeshSettings, manager);

    DestroySingleObject(manager);

    EXPECT_EQ(GetManagerPtrFromContext(ManagerSlot::TagManager), nullptr);
    EXPECT_EQ(GetManagerPtrFromContext(ManagerSlot::NavMeshSettings), nullptr);
    EXPECT_NE(GetTimeManager(), nullptr);
}

TEST_F(ManagerContextTest, ANullTextureLeavesTheCursorAsItWas)
{
    // A tag manager serves as the texture, since the record is compared by instance ID alone.
    const Object* texture = CreateObject<TagManager>();
    SetDefaultCursor(texture, 3.0f, 4.0f);
    SetDefaultCursor(nullptr, 8.0f, 9.0f);

    // The null call is ignored as a whole: its hotspot of 8 and 9 is dropped too, so the 4 of the
    // first call remains.
    EXPECT_EQ(GetCursorRecord()->currentCursor.texture, texture->GetInstanceID());
    EXPECT_EQ(GetCursorRecord()->defaultCursor.hotspotY, 4.0f);
    EXPECT_TRUE(GetCursorRecord()->currentIsDefault);

    ReleaseCursorRecord();
    EXPECT_EQ(GetCursorRecord(), nullptr);
}
} // namespace
