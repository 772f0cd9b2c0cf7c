# Layers link one way: toolkit <- vtkitk <- volume <- views <- markups <- app.
# A lower layer tells an upper one through a hook or an observer it owns,
# never by including its headers or linking its library. Two checks hold the
# line: the configure step fails when a lower library links an upper one,
# and every build fails when a lower folder's source includes an upper
# folder's header (run as `cmake -DOMBRELIS_SOURCE_DIR=<tree> -P` this file).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20) # the build's policies, IN_LIST among them
endif()

# The folders each folder's sources must not include from. A folder's
# sub-folders are part of it.
set(OMBRELIS_FORBIDDEN_INCLUDES_toolkit vtkitk volume views markups app)
set(OMBRELIS_FORBIDDEN_INCLUDES_vtkitk toolkit volume views markups app)
set(OMBRELIS_FORBIDDEN_INCLUDES_volume views markups app)
set(OMBRELIS_FORBIDDEN_INCLUDES_views markups app)
set(OMBRELIS_FORBIDDEN_INCLUDES_markups app)
set(OMBRELIS_CHECKED_FOLDERS toolkit vtkitk volume views markups)

# The libraries each library must not link, directly or through another.
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_toolkit
    ombrelis_vtkitk ombrelis_volume ombrelis_scene ombrelis_markups ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_vtkitk
    ombrelis_toolkit ombrelis_volume ombrelis_scene ombrelis_markups ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_volume ombrelis_scene ombrelis_markups ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_scene ombrelis_markups ombrelis_app)
set(OMBRELIS_FORBIDDEN_LINKS_ombrelis_markups ombrelis_app)
set(OMBRELIS_CHECKED_LIBRARIES
    ombrelis_toolkit ombrelis_vtkitk ombrelis_volume ombrelis_scene ombrelis_markups)

# Every file of a folder and its sub-folders that can include a header.
function(ombrelis_folder_sources source_dir folder out)
  file(GLOB_RECURSE sources
       "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.hxx"
       "${source_dir}/${folder}/*.cpp")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every ombrelis_* library that target reaches through its link libraries,
# also those named inside a generator expression ($<LINK_ONLY:...>).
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
      string(REGEX MATCHALL "ombrelis_[A-Za-z0-9_]+" names "${links}")
      foreach(name IN LISTS names)
        if(TARGET ${name} AND NOT name IN_LIST seen)
          list(APPEND seen ${name})
          list(APPEND pending ${name})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(ombrelis_check_links_now)
  foreach(library IN LISTS OMBRELIS_CHECKED_LIBRARIES)
    if(NOT TARGET ${library})
      continue()
    endif()
    ombrelis_linked_libraries(${library} reached)
    string(REPLACE ";" "|" uppers "${OMBRELIS_FORBIDDEN_LINKS_${library}}")
    set(upper_reached ${reached})
    list(FILTER upper_reached INCLUDE REGEX "^(${uppers})$")
    if(upper_reached)
      list(JOIN upper_reached ", " names)
      message(FATAL_ERROR "${library} links ${names}, above it: a lower layer "
                          "reports upward through a hook it owns, never by linking.")
    endif()
  endforeach()
endfunction()

# The link check runs once every folder has added its targets and links; the
# include check runs now and at every build.
function(ombrelis_check_layer_links)
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL ombrelis_check_links_now)
  ombrelis_check_includes("${PROJECT_SOURCE_DIR}")

  set(sources "")
  foreach(folder IN LISTS OMBRELIS_CHECKED_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.hxx"
         "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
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
  foreach(library IN LISTS OMBRELIS_CHECKED_LIBRARIES)
    if(TARGET ${library})
      add_dependencies(${library} ombrelis_layer_check)
    endif()
  endforeach()
endfunction()

# The names of the headers in the folders a folder must not include from.
function(ombrelis_upper_header_names source_dir folder out)
  set(names "")
  foreach(upper IN LISTS OMBRELIS_FORBIDDEN_INCLUDES_${folder})
    file(GLOB_RECURSE headers "${source_dir}/${upper}/*.h" "${source_dir}/${upper}/*.hxx")
    foreach(header IN LISTS headers)
      get_filename_component(name "${header}" NAME)
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(ombrelis_check_includes source_dir)
  set(violations "")
  foreach(folder IN LISTS OMBRELIS_CHECKED_FOLDERS)
    ombrelis_upper_header_names("${source_dir}" ${folder} upper_headers)
    if(NOT upper_headers)
      continue()
    endif()
    ombrelis_folder_sources("${source_dir}" ${folder} sources)
    foreach(source IN LISTS sources)
      # Both spellings reach our headers: "name.h" and <name.h>, with or
      # without a folder before the name.
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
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
                        "way: toolkit <- vtkitk <- volume <- views <- markups <- app):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OMBRELIS_SOURCE_DIR)
  ombrelis_check_includes("${OMBRELIS_SOURCE_DIR}")
endif()
