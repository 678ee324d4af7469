// Timers on the virtual clock: when they fire, how they restart, and what a late one does.
#include "framework/ExtCtrls.h"
#include "tests/support/ProbeForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST_F(TFrameworkTest, TimerFiresEveryIntervalAndRestartsOnlyWhenSwitchedOffAndOn) {
    TForm* owner;
    App.CreateForm(owner);
    auto* timer = owner->AddComponent<TTimer>("T");
    std::vector<std::int64_t> ticks;
    timer->OnTimer = [&](TObject*) { ticks.push_back(Platform.NowMs()); };
    timer->SetEnabled(false);
    timer->SetInterval(40);
    Platform.AdvanceTime(100);
    EXPECT_TRUE(ticks.empty()) << "a disabled timer never fires";

    timer->SetEnabled(true);  // at 100
    Platform.AdvanceTime(90);  // to 190: ticks at 140 and 180
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{140, 180}));

    timer->SetEnabled(true);  // already on: nothing changes
    Platform.AdvanceTime(10);  // to 200
    timer->SetEnabled(false);
    timer->SetEnabled(true);  // restart at 200: next tick at 240, not 220
    Platform.AdvanceTime(45);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{140, 180, 240}));

    timer->SetInterval(100);  // a new interval restarts the count at 245
    Platform.AdvanceTime(100);
    EXPECT_EQ(ticks.back(), 345);
}

TEST_F(TFrameworkTest, ALateTimerFiresOnceAndCountsItsNextIntervalFromThen) {
    TForm* owner;
    App.CreateForm(owner);
    auto* fast = owner->AddComponent<TTimer>("Fast");
    auto* slow = owner->AddComponent<TTimer>("Slow");
    std::vector<std::string> ticks;
    fast->OnTimer = [&](TObject*) { ticks.push_back("fast " + std::to_string(Platform.NowMs())); };
    slow->OnTimer = [&](TObject*) { ticks.push_back("slow " + std::to_string(Platform.NowMs())); };
    fast->SetInterval(40);
    slow->SetInterval(100);
    Platform.JumpTime(530);  // thirteen periods of the fast one, five of the slow one
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast 530", "slow 530"}));
    Platform.AdvanceTime(100);
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast 530", "slow 530", "fast 570", "fast 610", "slow 630"}));
}

}  // namespace
