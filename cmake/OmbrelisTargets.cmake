# Each subsystem is a static library over the sources of its folders, so that
# new classes need no edit here. Files named main.cpp or *_main.cpp are
# program entry points and stay out of the libraries.

function(ombrelis_sources out)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(FILTER folder_sources EXCLUDE REGEX "(/|_)main\\.cpp$")
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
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
  foreach(folder IN LISTS ARG_FOLDERS)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/${folder}")
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()
