# The installed program: installed once into a prefix inside the build (the fixture), then the
# tree, the desktop's validators and the installed files are checked.
set(QUILLORY_TEST_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/install-root)

add_test(NAME install_tree
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${QUILLORY_TEST_PREFIX}
          -DAPP_ID=${QUILLORY_APP_ID} "-DSIZES=${QUILLORY_ICON_SIZES}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/install_tree.cmake)
set_tests_properties(install_tree PROPERTIES FIXTURES_SETUP quillory_installed)

# desktop-file-validate prints nothing for a sound entry; any line is a warning or an error.
add_test(NAME desktop_file_validate
  COMMAND desktop-file-validate
          ${QUILLORY_TEST_PREFIX}/share/applications/${QUILLORY_APP_ID}.desktop)
set_tests_properties(desktop_file_validate PROPERTIES
  FIXTURES_REQUIRED quillory_installed FAIL_REGULAR_EXPRESSION ".")

# appstreamcli fails on warnings and errors; --no-net leaves the screenshot addresses alone.
add_test(NAME appstream_validate
  COMMAND appstreamcli validate --no-net
          ${QUILLORY_TEST_PREFIX}/share/metainfo/${QUILLORY_APP_ID}.metainfo.xml)
set_tests_properties(appstream_validate PROPERTIES FIXTURES_REQUIRED quillory_installed)

# The installed files against --help and the desktop's tools, and the committed icons against
# the picture generator.
file(GLOB packaging_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/*.cpp)
add_executable(packaging_tests ${packaging_test_sources})
target_link_libraries(packaging_tests PRIVATE Qt6::Gui GTest::gtest quillory_test_main)
target_compile_options(packaging_tests PRIVATE $<$<CONFIG:Release>:-O1>)
target_compile_definitions(packaging_tests PRIVATE
  QUILLORY_BINARY="$<TARGET_FILE:quillory>"
  QUILLORY_DATAGEN="$<TARGET_FILE:quillory-datagen>"
  QUILLORY_DATA_DIR="${QUILLORY_DATA_DIR}"
  QUILLORY_INSTALL_PREFIX="${QUILLORY_TEST_PREFIX}"
  QUILLORY_APP_ID="${QUILLORY_APP_ID}")
add_dependencies(packaging_tests quillory quillory-datagen)
gtest_discover_tests(packaging_tests DISCOVERY_TIMEOUT 60
  PROPERTIES FIXTURES_REQUIRED quillory_installed)
