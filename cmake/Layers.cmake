# Layers of the code, lowest first. A file may include headers of its own folder and of the
# folders before it in this list, never of a folder after it; the check below runs with every
# build, so an include that points up a layer fails the build.
set(QUILLORY_LAYERS
  graphics/core
  graphics/io
  graphics/filters
  graphics/finish
  graphics/styles
  pipeline/text
  pipeline/model
  pipeline/finish
  pipeline/styles
  pipeline/render
  pipeline/parameters
  pipeline/batch
  qt
  i18n
  workspace
  tools
  automation
  app)

# quillory_layer(target folder dependencies...): a static library of every .cpp below `folder`
# (app/main.cpp excepted), linked to the layers and libraries it builds on.
function(quillory_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/app/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

string(REPLACE ";" "," layer_list "${QUILLORY_LAYERS}")
add_custom_target(layer_check ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYERS=${layer_list}
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that includes point down the layers")
