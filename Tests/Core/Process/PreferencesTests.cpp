/*
 * Checks the text form of boolean preferences through a store that keeps a single text in memory,
 * whatever the key.
 */
#include "Core/Process/Preferences.h"

#include <gtest/gtest.h>

namespace
{
class SingleTextStore final : public PreferenceTextStore
{
public:
    SingleTextStore() { SetPreferenceTextStore(this); }
    ~SingleTextStore() override { SetPreferenceTextStore(nullptr); }

    std::string GetText(std::string_view) const override { return m_Text; }
    void SetText(std::string_view, std::string_view text) override { m_Text = text; }

private:
    std::string m_Text;
};
} // namespace

TEST(PreferencesTest, FlagsAreExactlyYesOrNo)
{
    SingleTextStore store;
    for (const bool value : {true, false})
    {
        SetPreferenceBool("Flag", value);
        EXPECT_EQ(GetPreferenceString("Flag"), value ? "yes" : "no");
        // The opposite default shows that the answer comes from the stored text.
        EXPECT_EQ(GetPreferenceBool("Flag", !value), value);

        // YES in capitals is neither of the two texts, so the default comes back.
        SetPreferenceString("Flag", "YES");
        EXPECT_EQ(GetPreferenceBool("Flag", value), value);
    }
}
