# Turns the resource list (lines "TYPE NAME FILE", # for comments) into a C++ table of byte arrays.
# Run in script mode: cmake -DLIST=... -DASSET_DIR=... -DOUTPUT=... -P EmbedResources.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ResourceList.cmake)
smiralum_read_resource_list("${LIST}" "${ASSET_DIR}" resources)
set(arrays "")
set(entries "")
set(index 0)
foreach(resource IN LISTS resources)
  string(REPLACE "|" ";" parts "${resource}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 file)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "alignas(4) const std::uint8_t kData${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${type}\", \"${name}\", kData${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Generated from the resource list by EmbedResources.cmake; do not edit.
#include \"framework/Resources.h\"

#include <cstdint>

namespace {
${arrays}
const TResource kResources[] = {
${entries}    {\"\", \"\", {}},
};
}  // namespace

std::span<const TResource> AllResources() { return {kResources, std::size(kResources) - 1}; }
")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
