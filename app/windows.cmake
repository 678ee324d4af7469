# Smiralum.exe: the program block of the Windows build, with the resource script compiled into it.
# Included from app/CMakeLists.txt when cross-building for Windows.
add_executable(Smiralum WIN32 SmiralumWin32.cpp RunProgram.cpp TickLog.cpp ${SMIRALUM_RC})
set_source_files_properties(${SMIRALUM_RC} PROPERTIES OBJECT_DEPENDS "${SMIRALUM_RC_RESOURCE_FILES}")
# The resources come from the executable itself, not from the table the Linux build embeds.
target_link_libraries(Smiralum PRIVATE smiralum_program smiralum_platform_win32 smiralum_win32_resources)
# One stripped file in the release builds; the others keep their symbols for gdb under Wine.
target_link_options(Smiralum PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
install(TARGETS Smiralum RUNTIME DESTINATION .)
# The version block as windres reads it back out of the program, for app.version_block (tests/windows.cmake).
configure_file(version_block.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version_block.rc @ONLY)
