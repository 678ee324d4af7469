// Both dialogs opened and closed a thousand times on the Qt platform: native windows come and go
// without leaving memory of ours behind.
#include "forms/ProgramForms.h"
#include "forms/Smira1.h"
#include "forms/Usmevy1.h"
#include "forms/Venovan1.h"
#include "tests/widget/TestApplication.h"

#include "tests/support/MemoryCheck.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <iostream>

namespace {

struct TDialogCyclesQtTest : testing::Test {
    TTestApplication App;
    void SetUp() override {
        CreateProgramForms(App);
        SmiraForm->Show();
    }
    void TearDown() override { SmiraForm->Hide(); }
};

TEST_F(TDialogCyclesQtTest, AThousandOpeningsOfEachDialogLeakNothing) {
    struct DialogCase {
        TCustomForm* Dialog;
        TLabel* Link;
        TKelanButton* Button;
    };
    const DialogCase dialogs[] = {{Venovani, SmiraForm->Label3, Venovani->KelanButton1},
                                  {Usmevy, SmiraForm->Label1, Usmevy->KelanButton1}};
    long after100 = 0;
    for (int i = 0; i < 1000; ++i) {
        if (i == 100) after100 = ResidentBytes();
        for (const DialogCase& d : dialogs) {
            const int way = i % 3;  // the button, Enter, the window's close request
            bool closed = false;
            QTimer::singleShot(0, [&] {
                if (way == 0) ClickCentre(d.Dialog, d.Button);
                else if (way == 1) d.Dialog->Input().PeerKeyDown(VK_RETURN, 0);
                else d.Dialog->Input().PeerCloseRequest();
                closed = true;
            });
            ClickCentre(SmiraForm, d.Link);
            ASSERT_TRUE(closed) << "cycle " << i;
            ASSERT_FALSE(d.Dialog->Visible()) << "cycle " << i;
            ASSERT_EQ(d.Dialog->ModalResult(), way == 2 ? mrCancel : mrOk) << "cycle " << i;
        }
    }
    const long after1000 = ResidentBytes();
    std::cout << "resident memory after 100 cycles: " << after100 / 1024 << " KiB, after 1000: " << after1000 / 1024
              << " KiB (growth " << (after1000 - after100) / 1024 << " KiB)\n";
    // Generous: native windows and Qt's own caches may settle, but a kept dialog picture per opening
    // (two thousand of them, 400 KiB each) would pass it many times over.
    ExpectNothingKept(after100, after1000, 16L * 1024 * 1024);
}

}  // namespace
