// Looking up the program's built-in resources and reading their pictures.
#include "framework/Resources.h"

#include "framework/Dib.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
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

// The pictures decoded ahead, each handed out once.
struct TPrefetchedPicture {
    const std::uint8_t* Data;  // identifies the resource
    std::optional<TSurface> Pixels;  // none when decoding failed, or once taken
};

struct TPrefetch {
    std::future<std::vector<TPrefetchedPicture>> Decoding;  // valid until the first load collects it
    std::vector<TPrefetchedPicture> Pictures;
};

std::mutex GPrefetchMutex;
std::unique_ptr<TPrefetch> GPrefetch;  // guarded by GPrefetchMutex

std::vector<TPrefetchedPicture> DecodeAllPictures() {
    std::vector<TPrefetchedPicture> pictures;
    for (const TResource& r : AllResources()) {
        if (!SameName(r.Type, "BITMAP") && !SameName(r.Type, "ICON")) continue;
        TPrefetchedPicture& picture = pictures.emplace_back(TPrefetchedPicture{r.Data.data(), std::nullopt});
        try {
            picture.Pixels = ReadPicture(r.Type, r.Data);
        } catch (const std::exception&) {
            // The load decodes it again and reports what is wrong, where it would have without us.
        }
    }
    return pictures;
}

std::optional<TSurface> TakePrefetched(std::span<const std::uint8_t> data) {
    const std::lock_guard lock(GPrefetchMutex);
    if (!GPrefetch) return std::nullopt;
    TPrefetch& prefetch = *GPrefetch;
    if (prefetch.Decoding.valid()) {
        try {
            prefetch.Pictures = prefetch.Decoding.get();  // waits when the thread is not done yet
        } catch (const std::exception&) {
            return std::nullopt;  // out of memory there: every load decodes for itself
        }
    }
    for (TPrefetchedPicture& picture : prefetch.Pictures)
        if (picture.Data == data.data() && picture.Pixels) return std::exchange(picture.Pixels, std::nullopt);
    return std::nullopt;
}

TSurface LoadPicture(std::string_view type, std::string_view name) {
    const std::span<const std::uint8_t> data = LoadResource(type, name);
    if (std::optional<TSurface> prefetched = TakePrefetched(data)) return std::move(*prefetched);
    try {
        return ReadPicture(type, data);
    } catch (const EDibError& e) {
        throw EResNotFound(std::string(type) + " resource " + std::string(name) + " cannot be read: " + e.what());
    }
}

}  // namespace

std::span<const std::uint8_t> LoadResource(std::string_view type, std::string_view name) {
    for (const TResource& r : AllResources())
        if (SameName(r.Type, type) && SameName(r.Name, name)) return r.Data;
    throw EResNotFound(std::string(type) + " resource " + std::string(name) + " is not built into the program");
}

TSurface LoadBitmapResource(std::string_view name) { return LoadPicture("BITMAP", name); }

TSurface LoadIconResource(std::string_view name) { return LoadPicture("ICON", name); }

TPicturePrefetch::TPicturePrefetch() {
    auto prefetch = std::make_unique<TPrefetch>();
    const std::lock_guard lock(GPrefetchMutex);
    if (GPrefetch) throw std::logic_error("Pictures are being decoded ahead already");
    try {
        prefetch->Decoding = std::async(std::launch::async, DecodeAllPictures);
    } catch (const std::system_error&) {
        return;  // no thread to be had: every load decodes for itself, as without a prefetch
    }
    GPrefetch = std::move(prefetch);
}

TPicturePrefetch::~TPicturePrefetch() {
    std::unique_ptr<TPrefetch> ended;
    {
        const std::lock_guard lock(GPrefetchMutex);
        ended = std::move(GPrefetch);
    }
    // Going out of scope, the future waits for the thread; pictures nobody took go with it.
}
