# The library's default scroll-bar images (PNG resources 101 horizontal and
# 102 vertical) are drawn by a generator of ours at build time and compiled
# into Zemu.dll. Include this file after the Zemu target exists.
find_program(ZEMU_TCLSH NAMES tclsh tclsh8.6 REQUIRED)
set(_zemu_scroll_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
set(_zemu_scroll_v ${_zemu_scroll_dir}/zemu_scroll_v.png)
set(_zemu_scroll_h ${_zemu_scroll_dir}/zemu_scroll_h.png)
set(_zemu_scroll_gen ${CMAKE_CURRENT_LIST_DIR}/scroll_images.tcl)
add_custom_command(OUTPUT ${_zemu_scroll_v} ${_zemu_scroll_h}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_zemu_scroll_dir}
  COMMAND ${ZEMU_TCLSH} ${_zemu_scroll_gen} ${_zemu_scroll_v} ${_zemu_scroll_h}
  DEPENDS ${_zemu_scroll_gen}
  COMMENT "Drawing the default scroll-bar images")
set(_zemu_scroll_rc ${CMAKE_CURRENT_LIST_DIR}/ScrollImages.rc)
set_source_files_properties(${_zemu_scroll_rc} PROPERTIES OBJECT_DEPENDS "${_zemu_scroll_v};${_zemu_scroll_h}")
target_sources(Zemu PRIVATE ${_zemu_scroll_rc} ${_zemu_scroll_v} ${_zemu_scroll_h})
target_include_directories(Zemu PRIVATE ${_zemu_scroll_dir})
