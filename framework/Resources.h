// Resources built into the executable (pictures, icons), found by type and name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct TResource {
    std::string_view Type;  // "BITMAP", "ICON" or "RCDATA"
    std::string_view Name;  // as the program asks for it, e.g. "BUTTON2A"
    std::span<const std::uint8_t> Data;
};

// Every resource of the program; defined by the generated resource table.
std::span<const TResource> AllResources();

// The resource of that type and name (names compare without regard to case), or nullptr.
const TResource* FindResource(std::string_view type, std::string_view name);
