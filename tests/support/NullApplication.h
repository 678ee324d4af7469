// The application object on the screenless backend with the program's built-in resources, which most tests run on.
#pragma once

#include "framework/Application.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestResources.h"

#include <string_view>
#include <utility>

// A test fixture derives from it beside testing::Test; a test of its own makes one. Platform comes first and
// goes last, as the program block's platform does.
struct TNullApplication {
    // glyphs: what the canvases measure and draw with, borrowed for the application's life (null: the
    // platform's box glyphs); seeds as the application takes them; exePath gives the title.
    explicit TNullApplication(IGlyphRenderer* glyphs = nullptr, TSeedSource seeds = nullptr,
                              std::string_view exePath = "/usr/bin/Smiralum")
        : App(Platform, glyphs ? *glyphs : Platform.Glyphs(), TestResources(), exePath, std::move(seeds)) {}
    explicit TNullApplication(std::string_view exePath) : TNullApplication(nullptr, nullptr, exePath) {}
    TNullApplication(const TNullApplication&) = delete;
    TNullApplication& operator=(const TNullApplication&) = delete;

    TNullPlatform Platform;
    TApplication App;
};
