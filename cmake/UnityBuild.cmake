# OMBRELIS_UNITY_BUILD compiles the sources of each library and test program
# a few to one unit. Most of a unit's time goes into parsing the same VTK,
# ITK, OpenCV, FLTK and gtest headers; a unit of eight parses them once, which
# more than halves a build from scratch (the setup script's builds use it).
# Editing one file then recompiles its seven neighbours too, so it is off by
# default for builds a developer keeps.
#
# Sources stay independent of one another: names private to a source file
# are named for what they are in that file, so that no two collide in a unit.

option(OMBRELIS_UNITY_BUILD "Compile the sources a few to one unit" OFF)

if(OMBRELIS_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  if(NOT CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # GCC takes a source included by the unit for a header, and warns that a
  # test's class deriving from a fixture in that source's unnamed namespace
  # is visible outside it; it is not, the unit being one file.
  add_compile_options(-Wno-subobject-linkage)

  # FLTK's fl_draw.H brings in Xlib, whose hundreds of macros (None, Status,
  # Success, AllValues...) break the VTK, ITK and gtest headers that a later
  # source of the same unit includes. Each source's X macros end with it:
  # after every source the unit undefines them. Sources that use Xlib's
  # names themselves compile on their own (SKIP_UNITY_BUILD_INCLUSION).
  find_path(OMBRELIS_X11_INCLUDE_DIR X11/Xlib.h)
  set(undo_x11 "${PROJECT_BINARY_DIR}/unity/UndoXlibMacros.h")
  set(undo_x11_text "// Written by cmake/UnityBuild.cmake; no include guard: it is included\n// after each source of a unit.\n")
  foreach(x11_header X.h Xlib.h Xutil.h Xresource.h)
    file(STRINGS "${OMBRELIS_X11_INCLUDE_DIR}/X11/${x11_header}" defines
         REGEX "^#[ \t]*define[ \t]+[A-Za-z][A-Za-z0-9_]*")
    foreach(define IN LISTS defines)
      string(REGEX REPLACE "^#[ \t]*define[ \t]+([A-Za-z][A-Za-z0-9_]*).*" "\\1" name "${define}")
      if(NOT name MATCHES "^(X|_)")
        string(APPEND undo_x11_text "#undef ${name}\n")
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${undo_x11}" CONTENT "${undo_x11_text}")

  # Given to every target of the project once all of them exist.
  function(ombrelis_undo_x11_after_each_source directory)
    ombrelis_all_targets(targets "${directory}")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
        set_property(TARGET ${target} PROPERTY
          UNITY_BUILD_CODE_AFTER_INCLUDE "#include \"${undo_x11}\"")
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}"
    CALL ombrelis_undo_x11_after_each_source "${PROJECT_SOURCE_DIR}")
endif()

# ombrelis_compile_alone(<source>...): sources of the calling folder's
# targets that use Xlib's own names (None, False, RootWindow...) stay out of
# the units.
function(ombrelis_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
