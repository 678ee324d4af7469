// What a control's text goes by: the font it takes from its form, and the accelerator in its caption.
#include "framework/StdCtrls.h"
#include "tests/support/ProbeForm.h"

#include <gtest/gtest.h>

namespace {

// The form's font changes after Own has set a height itself, so the form's new colour and name
// should reach Follower alone.
TEST_F(TFrameworkTest, ControlsFollowTheirFormsFontUntilTheirOwnIsChanged) {
    TProbeForm* form;
    App.CreateForm(form);
    auto* follower = form->AddControl<TLabel>("Follower", 0, 60, 50, 14);
    auto* own = form->AddControl<TLabel>("Own", 0, 80, 50, 14);
    // This must come before the form's changes: a control still following the form would take the
    // red, and the colour check on Own would fail.
    own->Font().SetHeight(-11);
    form->Font().SetColor(clRed);
    form->Font().SetName("Arial CE");
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(follower->Font().Color(), clRed);
    EXPECT_EQ(follower->Font().Name(), "Arial CE");
    EXPECT_FALSE(own->ParentFont());
    EXPECT_EQ(own->Font().Color(), clWindowText);
    EXPECT_EQ(own->Font().Height(), -11);
}

TEST(Accelerators, MatchTheCharacterAfterTheFirstSingleAmpersandIgnoringCase) {
    struct Case {
        char32_t Ch;
        const char* Caption;
        bool Expected;
    };
    // In "a&&b&x" the doubled ampersand is passed over and the x after the single one matches; in
    // "x&" nothing follows the ampersand.
    const Case cases[] = {
        {U'b', "&Beru", true},     {U'B', "&beru", true},   {U'e', "&Beru", false},
        {U'x', "a&&x", false},     {U'x', "a&&b&x", true},  {U'x', "x&", false},
        {U'č', "&Čtení", true},    {U'Ž', "&žena", true},   {U'a', "no accelerator", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAccel(c.Ch, c.Caption), c.Expected) << c.Caption;
}

}  // namespace
