# CPack: the Windows archive (`cpack --preset windows`, or `cpack -G ZIP` in build/windows): Smiralum.exe and
# a Czech and English read-me in one folder; the program needs no installing.
# Windows line ends, so every editor there shows the lines; the byte order mark says it is UTF-8.
configure_file(${CMAKE_SOURCE_DIR}/app/package/windows/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
set(CPACK_PACKAGE_NAME Smiralum)
set(CPACK_PACKAGE_VENDOR "Smiralum developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
