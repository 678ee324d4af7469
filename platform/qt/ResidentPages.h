// Giving back the memory pages of data the process has read once and from then on holds in another form.
#pragma once

#include <cstdint>
#include <span>

// Takes the whole pages inside data out of the process's resident memory where data lies in the
// executable's own read-only constants (where the built-in pictures are stored): should they be touched
// again, the system reads them from the file, unchanged. Data anywhere else (memory of the process's
// own, a library's, anything writable) is left alone, as is everything on systems other than Linux.
void ReleaseResidentPages(std::span<const std::uint8_t> data);
