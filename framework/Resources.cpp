// Looking up the program's built-in resources and reading their pictures, some of them decoded ahead.
#include "framework/Resources.h"

#include "framework/Dib.h"
#include "framework/Resample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

TSurface ReadPicture(std::string_view type, std::span<const std::uint8_t> data) {
    return SameName(type, "ICON") ? ReadIcon(data) : ReadDib(data);
}

// A picture decoded ahead, handed out once.
struct TDecodedPicture {
    const std::uint8_t* Data;  // identifies the resource
    std::optional<TSurface> Pixels;  // none when decoding failed, or once taken
};

// A picture drawn for a finer screen (NAME_2X, NAME_3X): asked for only on such a screen.
bool IsVariant(std::string_view name) {
    return name.size() > 3 && name[name.size() - 3] == '_' &&
           (name[name.size() - 2] == '2' || name[name.size() - 2] == '3') &&
           std::toupper(static_cast<unsigned char>(name.back())) == 'X';
}

std::vector<TDecodedPicture> DecodeAllPictures(std::span<const TResource> table,
                                               const std::function<void(std::span<const std::uint8_t>)>& read) {
    std::vector<TDecodedPicture> pictures;
    for (const TResource& r : table) {
        if (!SameName(r.Type, "BITMAP") && !SameName(r.Type, "ICON")) continue;
        // Every start needs the 1x pictures; the variants, three times their size, wait for a fine screen.
        if (IsVariant(r.Name)) continue;
        TDecodedPicture& picture = pictures.emplace_back(TDecodedPicture{r.Data.data(), std::nullopt});
        try {
            picture.Pixels = ReadPicture(r.Type, r.Data);
            if (read) read(r.Data);
        } catch (const std::exception&) {
            // The load decodes it again and reports what is wrong, where it would have without us.
        }
    }
    return pictures;
}

}  // namespace

struct TResources::TAhead {
    std::mutex Mutex;
    std::future<std::vector<TDecodedPicture>> Decoding;  // valid until the first load collects it
    std::vector<TDecodedPicture> Pictures;

    std::optional<TSurface> Take(std::span<const std::uint8_t> data) {
        const std::lock_guard lock(Mutex);
        if (Decoding.valid()) {
            try {
                Pictures = Decoding.get();  // waits when the thread is not done yet
            } catch (const std::exception&) {
                return std::nullopt;  // out of memory there: every load decodes for itself
            }
        }
        for (TDecodedPicture& picture : Pictures)
            if (picture.Data == data.data() && picture.Pixels) return std::exchange(picture.Pixels, std::nullopt);
        return std::nullopt;
    }
};

TResources::TResources(std::span<const TResource> table) : FTable(table) {}

// Going out of scope, the future waits for the thread; pictures nobody took go with it.
TResources::~TResources() = default;

std::span<const std::uint8_t> TResources::Load(std::string_view type, std::string_view name) const {
    for (const TResource& r : FTable)
        if (SameName(r.Type, type) && SameName(r.Name, name)) return r.Data;
    throw EResNotFound(std::string(type) + " resource " + std::string(name) + " is not built into the program");
}

TSurface TResources::Bitmap(std::string_view name) const { return Picture("BITMAP", name); }

TSurface TResources::Icon(std::string_view name) const { return Picture("ICON", name); }

TSurface TResources::Picture(std::string_view type, std::string_view name) const {
    const std::span<const std::uint8_t> data = Load(type, name);
    if (FAhead)
        if (std::optional<TSurface> decoded = FAhead->Take(data)) return std::move(*decoded);
    try {
        return Read(type, data);
    } catch (const EDibError& e) {
        throw EResNotFound(std::string(type) + " resource " + std::string(name) + " cannot be read: " + e.what());
    }
}

TSurface TResources::Read(std::string_view type, std::span<const std::uint8_t> data) const {
    TSurface pixels = ReadPicture(type, data);
    if (OnPictureRead) OnPictureRead(data);
    return pixels;
}

void TResources::DecodePicturesAhead() {
    if (FAhead) return;
    auto ahead = std::make_unique<TAhead>();
    try {
        ahead->Decoding = std::async(std::launch::async, DecodeAllPictures, FTable, OnPictureRead);
    } catch (const std::system_error&) {
        return;  // no thread to be had: every load decodes for itself, as without decoding ahead
    }
    FAhead = std::move(ahead);
}

namespace {

bool HasResource(std::span<const TResource> table, std::string_view type, std::string_view name) {
    return std::any_of(table.begin(), table.end(),
                       [&](const TResource& r) { return SameName(r.Type, type) && SameName(r.Name, name); });
}

}  // namespace

const TSurface& TResources::BitmapAt(std::string_view name, const TDeviceScale& scale) const {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto found = FScaled.find({key, scale.Ratio});
    if (found != FScaled.end()) return found->second;

    // The 1x picture's size from its headers: decoding it only to measure it cost the time and, for a
    // moment, the memory of a picture a fine screen never shows.
    TDibInfo info;
    try {
        info = ReadDibInfo(Load("BITMAP", name));
    } catch (const EDibError& e) {
        throw EResNotFound("BITMAP resource " + std::string(name) + " cannot be read: " + e.what());
    }
    const int width = scale.ToDevice(info.Width);
    const int height = scale.ToDevice(info.Height);
    // The smallest variant at least as fine as the screen, else the finest there is.
    int variant = 1;
    for (int factor : {2, 3}) {
        if (variant >= scale.Ratio) break;
        if (HasResource(FTable, "BITMAP", key + "_" + std::to_string(factor) + "X")) variant = factor;
    }
    TSurface picture = Bitmap(variant > 1 ? key + "_" + std::to_string(variant) + "X" : key);
    if (variant < scale.Ratio) {
        const int factor = static_cast<int>(std::ceil(scale.Ratio / variant));
        picture = raster::EnlargeWhole(picture.View(), factor);
    }
    if (picture.Width() != width || picture.Height() != height) {
        if (picture.Width() < width || picture.Height() < height)
            throw EResNotFound("BITMAP resource " + key + "'s variant for a pixel ratio of " +
                               std::to_string(scale.Ratio) + " is smaller than the picture");
        picture = raster::ReduceByArea(picture.View(), width, height);
    }
    return FScaled.emplace(std::pair{key, scale.Ratio}, std::move(picture)).first->second;
}
