# The web edition as one archive (cpack --preset web): the static site, ready for any static web server.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Smiralum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Smiralum-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
