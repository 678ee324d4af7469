// The program's application object on the one Qt test platform, with Liberation Sans and the built-in
// resources: what the widget tests that make the program's forms run on.
#pragma once

#include "framework/Application.h"
#include "tests/support/TestResources.h"
#include "tests/widget/TestPlatform.h"

#include <utility>

// An application as the program block makes it, but on the shared offscreen platform; seeds as the application
// takes them (null: its own).
class TTestApplication final : public TApplication {
public:
    explicit TTestApplication(TSeedSource seeds = nullptr)
        : TApplication(TestPlatform(), TestGlyphs(), TestResources(), "/usr/bin/Smiralum", std::move(seeds)) {}
};
