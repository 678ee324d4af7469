// Looking up the program's built-in resources and reading their pictures.
#include "framework/Resources.h"

#include "framework/Dib.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

template <typename TReader>
TSurface LoadPicture(std::string_view type, std::string_view name, TReader read) {
    const std::span<const std::uint8_t> data = LoadResource(type, name);
    try {
        return read(data);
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

TSurface LoadBitmapResource(std::string_view name) {
    return LoadPicture("BITMAP", name, [](std::span<const std::uint8_t> data) { return ReadDib(data); });
}

TSurface LoadIconResource(std::string_view name) {
    return LoadPicture("ICON", name, [](std::span<const std::uint8_t> data) { return ReadIcon(data); });
}
