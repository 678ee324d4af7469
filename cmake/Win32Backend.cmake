# The Win32 backend of the Windows build: the only code that includes windows.h. Included from the top-level
# CMakeLists.txt when cross-building for Windows; every .cpp in platform/win32/ belongs to it.
file(GLOB PLATFORM_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
# The resource reader goes into the executable on its own (smiralum_win32_resources below): tests of the backend
# use the embedded table instead and have no resource section to read.
list(REMOVE_ITEM PLATFORM_WIN32_SOURCES ${CMAKE_SOURCE_DIR}/platform/win32/Win32Resources.cpp)
# The built-in Liberation Sans comes from Debian's fonts-liberation2 (platform/win32/Win32EmbeddedFonts.cpp).
set(SMIRALUM_FONT_FILES "")
foreach(face Regular Bold Italic BoldItalic)
  list(APPEND SMIRALUM_FONT_FILES /usr/share/fonts/truetype/liberation2/LiberationSans-${face}.ttf)
endforeach()
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/win32/Win32EmbeddedFonts.cpp
                            PROPERTIES OBJECT_DEPENDS "${SMIRALUM_FONT_FILES}")
if(PLATFORM_WIN32_SOURCES)
  add_library(smiralum_platform_win32 STATIC ${PLATFORM_WIN32_SOURCES})
  target_compile_definitions(smiralum_platform_win32 PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
  # oleacc, ole32 and oleaut32: the window's object for screen readers (Active Accessibility).
  target_link_libraries(smiralum_platform_win32 PUBLIC smiralum_framework user32 gdi32 comctl32 oleacc ole32 oleaut32)
endif()

# TWin32ResourceTable: the Windows program's pictures, icons and texts read from its own resource section.
add_library(smiralum_win32_resources OBJECT ${CMAKE_SOURCE_DIR}/platform/win32/Win32Resources.cpp)
target_compile_definitions(smiralum_win32_resources PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
target_link_libraries(smiralum_win32_resources PUBLIC smiralum_framework)
