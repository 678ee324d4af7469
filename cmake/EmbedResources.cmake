# Turns the resource list (lines "TYPE NAME FILE", # for comments) into a C++ table of byte arrays.
# Run in script mode: cmake -DLIST=... -DASSET_DIR=... -DOUTPUT=... -P EmbedResources.cmake
file(STRINGS "${LIST}" lines)
set(arrays "")
set(entries "")
set(index 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  separate_arguments(parts UNIX_COMMAND "${line}")
  list(LENGTH parts count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "${LIST}: a line must read TYPE NAME FILE: ${line}")
  endif()
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 path)
  if(NOT EXISTS "${ASSET_DIR}/${path}")
    message(FATAL_ERROR "${LIST}: ${name} names ${path}, which is not in ${ASSET_DIR}")
  endif()
  file(READ "${ASSET_DIR}/${path}" hex HEX)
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
