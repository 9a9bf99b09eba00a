# Installs the build into an empty prefix and checks the tree: every file the desktop expects,
# in its place, and nothing else.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DSIZES="16;22;..." -P install_tree.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(expected
  bin/quillory
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/mime/packages/${APP_ID}.xml
  share/man/man1/quillory.1
  share/doc/quillory/copyright
  share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size ${SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

file(GLOB_RECURSE found RELATIVE ${PREFIX} LIST_DIRECTORIES false ${PREFIX}/*)
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${found})
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "installed tree differs\n  missing: ${missing}\n  unexpected: ${extra}")
endif()

# The program runs from where it was installed.
execute_process(COMMAND ${PREFIX}/bin/quillory --version RESULT_VARIABLE status
                OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^quillory [0-9]")
  message(FATAL_ERROR "the installed program does not run: ${version}")
endif()

# Each hicolor picture has the size of its folder.
foreach(size ${SIZES})
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png head
       LIMIT 24 HEX)
  string(SUBSTRING ${head} 32 8 width)
  string(SUBSTRING ${head} 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is ${width} x ${height}")
  endif()
endforeach()
