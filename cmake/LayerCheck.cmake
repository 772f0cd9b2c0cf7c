# Layers link one way: toolkit <- vtkitk <- views/volume <- markups/app.
# A lower layer tells an upper one through a hook or an observer it owns,
# never by including its headers or linking its library. Two checks hold the
# line: the configure step fails when a lower library links an upper one,
# and every build fails when a lower folder's source includes an upper
# folder's header (run as `cmake -DOMBRELIS_SOURCE_DIR=<tree> -P` this file).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20) # the build's policies, IN_LIST among them
endif()

# The folders each folder's sources must not include from.
set(OMBRELIS_FORBIDDEN_INCLUDES_toolkit vtkitk views volume app markups)
set(OMBRELIS_FORBIDDEN_INCLUDES_vtkitk toolkit views volume app markups)
set(OMBRELIS_FORBIDDEN_INCLUDES_views app markups)
set(OMBRELIS_FORBIDDEN_INCLUDES_volume app markups)

# The libraries each library must not link, directly or through another.
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_toolkit ombrelis_vtkitk ombrelis_scene ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_vtkitk ombrelis_toolkit ombrelis_scene ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_scene ombrelis_app)

# Every ombrelis_* library that target reaches through its link libraries.
function(ombrelis_linked_libraries target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        if(link MATCHES "^ombrelis_" AND TARGET ${link} AND NOT link IN_LIST seen)
          list(APPEND seen ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(ombrelis_check_links_now)
  foreach(library ombrelis_toolkit ombrelis_vtkitk ombrelis_scene)
    if(NOT TARGET ${library})
      continue()
    endif()
    ombrelis_linked_libraries(${library} reached)
    foreach(upper IN LISTS OMBRELIS_FORBIDDEN_LINKS_${library})
      if(upper IN_LIST reached)
        message(FATAL_ERROR "${library} links ${upper}, a layer above it: a lower layer "
                            "reports upward through a hook it owns, never by linking.")
      endif()
    endforeach()
  endforeach()
endfunction()

# The link check runs once every folder has added its targets and links; the
# include check runs now and at every build.
function(ombrelis_check_layer_links)
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL ombrelis_check_links_now)
  ombrelis_check_includes("${PROJECT_SOURCE_DIR}")

  set(sources "")
  foreach(folder toolkit vtkitk views volume)
    file(GLOB folder_sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  set(stamp "${PROJECT_BINARY_DIR}/layer_check.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DOMBRELIS_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            -P "${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake"
    COMMENT "Checking that the lower layers include nothing of the upper ones"
    VERBATIM)
  add_custom_target(ombrelis_layer_check DEPENDS "${stamp}")
  foreach(library ombrelis_toolkit ombrelis_vtkitk ombrelis_scene)
    if(TARGET ${library})
      add_dependencies(${library} ombrelis_layer_check)
    endif()
  endforeach()
endfunction()

function(ombrelis_check_includes source_dir)
  set(violations "")
  foreach(folder toolkit vtkitk views volume)
    set(upper_headers "")
    foreach(upper IN LISTS OMBRELIS_FORBIDDEN_INCLUDES_${folder})
      file(GLOB headers "${source_dir}/${upper}/*.h")
      foreach(header IN LISTS headers)
        get_filename_component(name "${header}" NAME)
        list(APPEND upper_headers "${name}")
      endforeach()
    endforeach()
    if(NOT upper_headers)
      continue()
    endif()
    file(GLOB sources "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
        get_filename_component(name "${included}" NAME)
        if(name IN_LIST upper_headers)
          file(RELATIVE_PATH shown "${source_dir}" "${source}")
          list(APPEND violations "${shown} includes ${included}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "A lower layer includes an upper layer's header (layers link one "
                        "way: toolkit <- vtkitk <- views/volume <- markups/app):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OMBRELIS_SOURCE_DIR)
  ombrelis_check_includes("${OMBRELIS_SOURCE_DIR}")
endif()
