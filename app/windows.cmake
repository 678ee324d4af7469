# Smiralum.exe: the program block of the Windows build, with the resource script compiled into it.
# Included from app/CMakeLists.txt when cross-building for Windows.
set(smiralum_win32_main ${CMAKE_CURRENT_SOURCE_DIR}/SmiralumWin32.cpp)
if(TARGET smiralum_platform_win32 AND EXISTS ${smiralum_win32_main})
  add_executable(Smiralum WIN32 ${smiralum_win32_main} RunProgram.cpp TickLog.cpp ${SMIRALUM_RC})
  set_source_files_properties(${SMIRALUM_RC} PROPERTIES OBJECT_DEPENDS "${SMIRALUM_RC_RESOURCE_FILES}")
  # The resources come from the executable itself, not from the table the Linux build embeds.
  target_link_libraries(Smiralum PRIVATE smiralum_program smiralum_platform_win32 smiralum_win32_resources)
  # One stripped file in the release builds; the debug build keeps its symbols for gdb under Wine.
  target_link_options(Smiralum PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  install(TARGETS Smiralum RUNTIME DESTINATION .)
else()
  message(STATUS "Smiralum.exe is not built: the Win32 backend (platform/win32/) or app/SmiralumWin32.cpp is missing")
endif()
