# A static library from every *.cpp matching the globs (CONFIGURE_DEPENDS, so a
# new file needs no edit here), less the files after EXCLUDE. A folder with no
# source yet still gives a library, so that targets that link it configure.
function(pelkor_static_library name)
  cmake_parse_arguments(L "" "" "EXCLUDE" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${L_UNPARSED_ARGUMENTS})
  foreach(_x ${L_EXCLUDE})
    list(REMOVE_ITEM _src ${_x})
  endforeach()
  if(NOT _src)
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_src ${_empty})
  endif()
  add_library(${name} STATIC ${_src})
  target_compile_options(${name} PRIVATE ${PELKOR_WARNINGS})
endfunction()
