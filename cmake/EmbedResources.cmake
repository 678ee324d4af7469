# Turns the resource list (lines "TYPE NAME FILE", # for comments) into a C++ table whose data the assembler
# copies from the files (framework/EmbeddedFile.h), the way the Windows build takes in its fonts.
# Run in script mode: cmake -DLIST=... -DASSET_DIR=... -DOUTPUT=... -P EmbedResources.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ResourceList.cmake)
smiralum_read_resource_list("${LIST}" "${ASSET_DIR}" resources)
set(files "")
set(entries "")
set(index 0)
foreach(resource IN LISTS resources)
  string(REPLACE "|" ";" parts "${resource}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 file)
  if(file MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${file}: the assembler cannot take a file with quotes or backslashes in its path")
  endif()
  string(APPEND files "SMIRALUM_EMBED_FILE(smiralum_resource_${index}, \"${file}\")\n")
  string(APPEND entries "        {\"${type}\", \"${name}\", SMIRALUM_EMBEDDED(smiralum_resource_${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Generated from the resource list by EmbedResources.cmake; do not edit.
#include \"framework/EmbeddedFile.h\"
#include \"framework/Resources.h\"

${files}
std::span<const TResource> EmbeddedResources() {
    static const TResource Resources[] = {
${entries}    };
    return Resources;
}
")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
