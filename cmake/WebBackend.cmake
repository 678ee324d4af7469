# The web backend of the Emscripten build: the only code that includes Emscripten's headers, and the glyphs
# drawn by the desktop's own renderer (platform/freetype) on Debian's FreeType compiled to WebAssembly, so
# that text is laid out to the pixel as on the desktop. Included from the top-level CMakeLists.txt.
set(SMIRALUM_FREETYPE_SOURCE ${CMAKE_SOURCE_DIR}/build/deps/freetype CACHE PATH
    "Debian's FreeType source (scripts/freetype-source.sh unpacks it here when it is missing)")
if(NOT EXISTS ${SMIRALUM_FREETYPE_SOURCE}/include/freetype/freetype.h)
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/freetype-source.sh ${SMIRALUM_FREETYPE_SOURCE}
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "The web build needs Debian's FreeType source in ${SMIRALUM_FREETYPE_SOURCE}; "
                        "scripts/freetype-source.sh could not unpack it there (see above)")
  endif()
endif()
# TrueType fonts only: no compressed fonts, no PNG glyphs, no shaping.
foreach(dep ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dep} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON)
add_subdirectory(${SMIRALUM_FREETYPE_SOURCE} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(freetype PRIVATE -w)
target_compile_definitions(freetype PRIVATE "FT_CONFIG_MODULES_H=\"${CMAKE_SOURCE_DIR}/platform/web/FreeTypeModules.h\"")

add_library(smiralum_platform_freetype STATIC ${PLATFORM_FREETYPE_SOURCES})
target_link_libraries(smiralum_platform_freetype PUBLIC smiralum_framework PRIVATE freetype)

add_library(smiralum_platform_web STATIC
  ${CMAKE_SOURCE_DIR}/platform/web/WebPlatform.cpp ${CMAKE_SOURCE_DIR}/platform/web/WebResources.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/WebTextView.cpp ${CMAKE_SOURCE_DIR}/platform/web/WebWindowPeer.cpp)
target_link_libraries(smiralum_platform_web PUBLIC smiralum_framework smiralum_platform_freetype)
