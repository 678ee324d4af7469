# The Win32 backend of the Windows build: the only code that includes windows.h. Included from the top-level
# CMakeLists.txt when cross-building for Windows.
# The built-in Liberation Sans comes from Debian's fonts-liberation2 (platform/win32/Win32EmbeddedFonts.cpp).
set(SMIRALUM_FONT_FILES "")
foreach(face Regular Bold Italic BoldItalic)
  list(APPEND SMIRALUM_FONT_FILES /usr/share/fonts/truetype/liberation2/LiberationSans-${face}.ttf)
endforeach()
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/win32/Win32EmbeddedFonts.cpp
                            PROPERTIES OBJECT_DEPENDS "${SMIRALUM_FONT_FILES}")
add_library(smiralum_platform_win32 STATIC
  platform/win32/Win32Accessible.cpp platform/win32/Win32Api.cpp platform/win32/Win32Dpi.cpp
  platform/win32/Win32EmbeddedFonts.cpp platform/win32/Win32Glyphs.cpp platform/win32/Win32Input.cpp
  platform/win32/Win32Platform.cpp platform/win32/Win32Surfaces.cpp platform/win32/Win32TextView.cpp
  platform/win32/Win32WindowPeer.cpp)
target_compile_definitions(smiralum_platform_win32 PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
# oleacc, ole32 and oleaut32: the window's object for screen readers (Active Accessibility).
target_link_libraries(smiralum_platform_win32 PUBLIC smiralum_framework user32 gdi32 comctl32 oleacc ole32 oleaut32)

# TWin32ResourceTable: the Windows program's pictures, icons and texts read from its own resource section. It goes
# into the executable on its own: tests of the backend use the embedded table instead and have no resource
# section to read.
add_library(smiralum_win32_resources OBJECT platform/win32/Win32Resources.cpp)
target_compile_definitions(smiralum_win32_resources PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
target_link_libraries(smiralum_win32_resources PUBLIC smiralum_framework)
