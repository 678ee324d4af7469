// Resources built into the executable (pictures, icons, texts), found by type and name.
#pragma once

#include "framework/Surface.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

struct TResource {
    std::string_view Type;  // "BITMAP", "ICON", "TEXT" or "RCDATA"
    std::string_view Name;  // as the program asks for it, e.g. "BUTTON2A"
    std::span<const std::uint8_t> Data;
};

// Every resource of the program; defined by the generated resource table.
std::span<const TResource> AllResources();

// Raised when a built-in resource is missing or cannot be read. A missing resource is always a fault
// of the build, so no caller tolerates one.
class EResNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data of the resource of that type and name (names compare without regard to case).
std::span<const std::uint8_t> LoadResource(std::string_view type, std::string_view name);
// The pixels of a BITMAP resource and of the first image of an ICON resource.
TSurface LoadBitmapResource(std::string_view name);
TSurface LoadIconResource(std::string_view name);

// While one exists, every BITMAP and ICON resource is decoded on a thread of its own, and the first
// LoadBitmapResource or LoadIconResource of each hands out the picture decoded there (later loads
// decode again). A program makes one before it starts its window system, which takes many times
// longer than the pictures: the two then run side by side. A picture that cannot be decoded is left
// to the load, which reports it as ever. One at a time; the destructor waits for the thread.
class TPicturePrefetch {
public:
    TPicturePrefetch();
    ~TPicturePrefetch();
    TPicturePrefetch(const TPicturePrefetch&) = delete;
    TPicturePrefetch& operator=(const TPicturePrefetch&) = delete;
};
