# Each layer is a static library over the sources of its folders and their
# sub-folders, so that new classes need no edit here. Files named main.cpp or
# *_main.cpp are program entry points and stay out of the libraries.

function(ombrelis_sources out)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(FILTER folder_sources EXCLUDE REGEX "(/|_)main\\.cpp$")
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every folder under the given ones that holds a header: sources include our
# headers by their name alone, wherever in the layer they sit.
function(ombrelis_header_folders out)
  set(header_folders "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.hxx")
    foreach(header IN LISTS headers)
      get_filename_component(header_folder "${header}" DIRECTORY)
      list(APPEND header_folders "${header_folder}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES header_folders)
  set(${out} ${header_folders} PARENT_SCOPE)
endfunction()

# ombrelis_add_library(<target> FOLDERS <folder>... [EXTRA <sources>...] LINK <libs>...)
function(ombrelis_add_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXTRA;LINK" ${ARGN})
  ombrelis_sources(sources ${ARG_FOLDERS})
  list(APPEND sources ${ARG_EXTRA})
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  ombrelis_header_folders(header_folders ${ARG_FOLDERS})
  target_include_directories(${target} PUBLIC ${header_folders})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# ombrelis_all_targets(<out> <directory>): the targets of the directory and
# of every directory below it, for settings given to all once they exist.
function(ombrelis_all_targets out directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    ombrelis_all_targets(below "${subdirectory}")
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
