# CPack: a Debian package of the installed program (`cpack -G DEB` in a build folder).
set(CPACK_PACKAGE_NAME smiralum)
set(CPACK_PACKAGE_VENDOR "The authors of Smiralum")
set(CPACK_PACKAGE_CONTACT "The authors of Smiralum <authors@smiralum.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cheerful portrait that laughs, with growing Czech aphorisms")
set(CPACK_PACKAGE_DESCRIPTION
    "A small cheerful desktop program: a borderless window with a painted\n\
portrait whose face laughs and calms down in turn every 16 seconds, and\n\
short Czech aphorisms that grow from a tiny font until they fill a\n\
silver panel. A dialog of jokes with a little dog running above them\n\
and a dedication are one click away.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SMIRALUM_HOMEPAGE})
# Dependencies come from the libraries the binary links (dpkg-shlibdeps), not from a hand-kept list;
# the fonts are loaded from their files at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# In a Wayland session the program runs natively with Qt's Wayland plugin, through XWayland without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
