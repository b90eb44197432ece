# The program folder as it ships: `cmake --install <build> --prefix <folder>`
# lays out Pelkor.exe, Zemu.dll, the runtime DLLs and the files beside them.
#
# The files beside the program are built from the sources in resources/ into
# PELKOR_DATA_DIR, a program folder without the binaries: the skin drawn by
# resources/gen/skin.py from resources/skin/manifest.tsv, config.xml and the
# layout files from resources/gen/devices.py, the language files from
# resources/language/*.ini and the light-frame database. Each part is built
# again only when one of its sources changed.
# Installs say nothing: the scripts and the tests lay the folder out often.
set(CMAKE_INSTALL_MESSAGE NEVER)
find_program(PELKOR_PYTHON NAMES python3)
if(NOT PELKOR_PYTHON)
  message(FATAL_ERROR "python3 is missing: run tools/setup.sh (package python3)")
endif()
find_program(PELKOR_RSVG NAMES rsvg-convert)
if(NOT PELKOR_RSVG)
  message(FATAL_ERROR "rsvg-convert is missing: run tools/setup.sh (package librsvg2-bin)")
endif()

set(PELKOR_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(_res ${CMAKE_SOURCE_DIR}/resources)
set(_stamps ${CMAKE_BINARY_DIR}/data-stamps)
set(_builder ${_res}/gen/build_data.py)
file(GLOB _generator CONFIGURE_DEPENDS ${_res}/gen/*.py)
set(_manifest ${_res}/skin/manifest.tsv)
set(PELKOR_LANGUAGES 1033 2052)
foreach(_source ${_manifest} ${_builder} ${_res}/gen/devices.py ${_res}/gen/lightframes.py)
  if(NOT EXISTS ${_source})
    message(FATAL_ERROR "${_source} is missing: the program's data cannot be built")
  endif()
endforeach()

set(_skin ${PELKOR_DATA_DIR}/skins/theme1)
set(PELKOR_ICON ${_skin}/Pelkor.ico)
add_custom_command(OUTPUT ${_stamps}/skin ${PELKOR_ICON}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_skin}
  COMMAND ${PELKOR_PYTHON} ${_builder} skin ${_manifest} ${_skin} ${PELKOR_RSVG}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/skin
  DEPENDS ${_manifest} ${_generator}
  COMMENT "Drawing the skin")

add_custom_command(OUTPUT ${_stamps}/descriptions
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PELKOR_DATA_DIR}/layouts
  COMMAND ${PELKOR_PYTHON} ${_builder} descriptions ${PELKOR_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/descriptions
  DEPENDS ${_res}/gen/devices.py ${_builder}
  COMMENT "Writing config.xml and the layout files")

set(_frames ${PELKOR_DATA_DIR}/db/lightlayer_v1.data)
add_custom_command(OUTPUT ${_frames}
  COMMAND ${PELKOR_PYTHON} ${_builder} frames ${_frames}
  DEPENDS ${_res}/gen/lightframes.py ${_res}/gen/devices.py ${_builder}
  COMMENT "Writing the light-frame database")

# Both language files in one step, which fails when either lacks a text that
# the program or a layout file uses, or one that the other has.
set(_ids ${_res}/language/program_ids.txt)
set(_language_args)
set(_language_files)
foreach(_language ${PELKOR_LANGUAGES})
  set(_source ${_res}/language/${_language}.ini)
  foreach(_file ${_source} ${_ids})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "${_file} is missing: the language files cannot be built")
    endif()
  endforeach()
  list(APPEND _language_args ${_source} ${PELKOR_DATA_DIR}/language/${_language}.lan)
  list(APPEND _language_files ${_source})
endforeach()
add_custom_command(OUTPUT ${_stamps}/language
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PELKOR_DATA_DIR}/language
  COMMAND ${PELKOR_PYTHON} ${_builder} language ${_ids} ${_language_args}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/language
  DEPENDS ${_language_files} ${_ids} ${_res}/gen/language.py ${_res}/gen/devices.py ${_builder}
  COMMENT "Writing the language files")

add_custom_target(pelkor_data ALL DEPENDS ${_stamps}/skin ${_stamps}/descriptions ${_stamps}/language ${_frames})

# The window icon, resource 107 of the program's resource script, is the
# skin's icon file; the manifest lies beside the script.
add_dependencies(Pelkor pelkor_data)
add_dependencies(Pelkor-sim pelkor_data)
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/Pelkor.rc TARGET_DIRECTORY Pelkor PROPERTIES
  INCLUDE_DIRECTORIES "${_skin};${CMAKE_SOURCE_DIR}/app"
  OBJECT_DEPENDS "${PELKOR_ICON};${CMAKE_SOURCE_DIR}/app/Pelkor.manifest")
# The library's gallery test draws its controls with this skin.
if(TARGET zemu_window_tests)
  add_dependencies(zemu_window_tests pelkor_data)
  target_compile_definitions(zemu_window_tests PRIVATE PELKOR_SKIN_DIR="${_skin}")
endif()

install(TARGETS Pelkor Zemu RUNTIME DESTINATION . LIBRARY DESTINATION .)
# The simulation build goes beside the program only when asked for
# (`cmake --install <build> --component sim`): it does not ship.
install(TARGETS Pelkor-sim RUNTIME DESTINATION . COMPONENT sim EXCLUDE_FROM_ALL)
install(FILES ${PELKOR_RUNTIME_DLLS} DESTINATION .)
install(FILES ${PELKOR_DATA_DIR}/config.xml DESTINATION .)
install(DIRECTORY ${PELKOR_DATA_DIR}/skins ${PELKOR_DATA_DIR}/layouts ${PELKOR_DATA_DIR}/language
                  ${PELKOR_DATA_DIR}/db DESTINATION .)
install(DIRECTORY DESTINATION firmware)
set(PELKOR_FONTS OpenSans-Regular.ttf OpenSans-Light.ttf OpenSans-Semibold.ttf OpenSans-ExtraBold.ttf)
foreach(_font ${PELKOR_FONTS})
  set(_path /usr/share/fonts/truetype/open-sans/${_font})
  if(NOT EXISTS ${_path})
    message(FATAL_ERROR "${_path} is missing: run tools/setup.sh (package fonts-open-sans)")
  endif()
  install(FILES ${_path} DESTINATION font)
endforeach()

# The tests' program folder: the layout as it ships, with the simulation build.
if(PELKOR_TESTS)
  add_custom_target(sim_program ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PELKOR_SIM_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${PELKOR_SIM_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${PELKOR_SIM_PROGRAM_DIR} --component sim
    COMMENT "Laying out the simulation build's program folder")
  add_dependencies(sim_program Pelkor Pelkor-sim Zemu pelkor_data)
endif()
