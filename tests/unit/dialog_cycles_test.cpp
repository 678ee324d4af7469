// Opening and closing both dialogs a thousand times each way leaves no memory of ours behind.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "platform/null/NullPlatform.h"

#include "tests/support/MemoryCheck.h"
#include "tests/support/NullApplication.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

namespace {

struct TDialogCyclesTest : testing::Test, TNullApplication {

    void SetUp() override {
        Platform.SetScreenRect({0, 0, 1024, 768});
        CreateProgramForms(App);
        SmiraForm->Show();
    }

    // Opens the dialog by its link on the portrait window, lets it run a little and closes it the given way.
    void Cycle(TCustomForm* dialog, TLabel* link, TKelanButton* button, int way) {
        bool closed = false;
        Platform.Post([&, way] {
            ASSERT_TRUE(dialog->Visible());
            Platform.AdvanceTime(300);  // the jokes dialog's dog runs a few steps
            if (way == 0) ClickCentre(dialog, button);
            else if (way == 1) dialog->Input().PeerKeyDown(VK_RETURN, 0);
            else dialog->Input().PeerCloseRequest();
            closed = true;
        });
        ClickCentre(SmiraForm, link);
        ASSERT_TRUE(closed);
        ASSERT_FALSE(dialog->Visible());
        ASSERT_EQ(dialog->ModalResult(), way == 2 ? mrCancel : mrOk);
    }
};

TEST_F(TDialogCyclesTest, AThousandOpeningsEachWayOfBothDialogsLeakNothingAndKeepMemoryFlat) {
    struct DialogCase {
        const char* Name;
        TCustomForm* Dialog;
        TLabel* Link;
        TKelanButton* Button;
    };
    const DialogCase dialogs[] = {{"dedication", Venovani, SmiraForm->Label3, Venovani->KelanButton1},
                                  {"jokes", Usmevy, SmiraForm->Label1, Usmevy->KelanButton1}};
    const auto round = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            for (const DialogCase& d : dialogs)
                for (int way = 0; way < 3; ++way) {
                    Cycle(d.Dialog, d.Link, d.Button, way);
                    if (HasFatalFailure()) FAIL() << d.Name << " dialog, cycle " << i << ", way " << way;
                }
    };
    round(0, 100);
    if (HasFatalFailure()) return;
    const long after100 = ResidentBytes();
    round(100, 1000);
    if (HasFatalFailure()) return;
    const long after1000 = ResidentBytes();
    std::cout << "resident memory after 100 cycles: " << after100 / 1024 << " KiB, after 1000: " << after1000 / 1024
              << " KiB (growth " << (after1000 - after100) / 1024 << " KiB)\n";
    RecordProperty("rss_after_100_kib", std::to_string(after100 / 1024));
    RecordProperty("rss_after_1000_kib", std::to_string(after1000 / 1024));
    EXPECT_TRUE(Platform.Errors().empty());

    // Six thousand openings that kept even one dialog picture (400 KiB) each would pass this many times over.
    ExpectNothingKept(after100, after1000, 8L * 1024 * 1024);
}

}  // namespace
