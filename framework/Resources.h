// Resources built into the executable (pictures, icons, texts), found by type and name.
#pragma once

#include "framework/DeviceScale.h"
#include "framework/Surface.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct TResource {
    std::string_view Type;  // "BITMAP", "ICON", "TEXT" or "RCDATA"
    std::string_view Name;  // as the program asks for it, e.g. "BUTTON2A"
    std::span<const std::uint8_t> Data;
};

// Raised when a built-in resource is missing or cannot be read. A missing resource is always a fault
// of the build, so no caller tolerates one.
class EResNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's resources over a table the program block hands the application: on Linux the one
// compiled into the executable, in Smiralum.exe the one read from its resource section. Names compare
// without regard to case. The table outlives this object.
class TResources {
public:
    explicit TResources(std::span<const TResource> table);
    ~TResources();
    TResources(const TResources&) = delete;
    TResources& operator=(const TResources&) = delete;

    // Told of the stored bytes of every picture decoded, on whatever thread decoded it; the picture's
    // pixels are held from then on and those bytes are not read again until it is decoded again. Set
    // before DecodePicturesAhead.
    std::function<void(std::span<const std::uint8_t>)> OnPictureRead;

    std::span<const TResource> All() const { return FTable; }
    // The data of the resource of that type and name.
    std::span<const std::uint8_t> Load(std::string_view type, std::string_view name) const;
    // The pixels of a BITMAP resource and of the first image of an ICON resource.
    TSurface Bitmap(std::string_view name) const;
    TSurface Icon(std::string_view name) const;
    // The BITMAP resource as drawn for a screen of that pixel ratio, the 1x picture's logical size in
    // device pixels. The tools draw some pictures at 2x and 3x as well (NAME_2X, NAME_3X); a ratio
    // between those takes the next larger one reduced by area, and a ratio above every variant the
    // largest enlarged by whole pixels first. Made once per name and ratio, kept while this lives.
    const TSurface& BitmapAt(std::string_view name, const TDeviceScale& scale) const;

    // From now on every BITMAP and ICON but the variants for finer screens (NAME_2X, NAME_3X) is
    // decoded on a thread of its own, and the first Bitmap or Icon
    // of each hands out the picture decoded there (later ones decode again). The program block asks
    // for it before it starts its window system, which takes many times longer than the pictures: the
    // two then run side by side. A picture that cannot be decoded is left to the load, which reports it
    // as ever; with no thread to be had, every load decodes for itself. Asked again, it does nothing.
    // The destructor waits for the thread.
    void DecodePicturesAhead();

private:
    struct TAhead;
    TSurface Picture(std::string_view type, std::string_view name) const;
    TSurface Read(std::string_view type, std::span<const std::uint8_t> data) const;
    std::span<const TResource> FTable;
    std::unique_ptr<TAhead> FAhead;  // null until DecodePicturesAhead
    mutable std::map<std::pair<std::string, double>, TSurface> FScaled;  // BitmapAt's, by upper-case name and ratio
};
