# The Debian package: its files, dependencies and the validators' verdicts.
add_test(NAME app.package COMMAND bash ${CMAKE_SOURCE_DIR}/app/package/check_package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(app.package PROPERTIES TIMEOUT 600)
