include(GoogleTest)

# One GoogleTest executable from every *.cpp of a test folder.
#   pelkor_test_folder(NAME <exe> DIR <folder> LIBS <libs...> [WINDOW])
# WINDOW tests need the virtual X display; they carry the label "window" and
# run one at a time so that pointer and focus tests do not disturb each other.
function(pelkor_test_folder)
  cmake_parse_arguments(T "WINDOW" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  set(_manifest_rc ${CMAKE_SOURCE_DIR}/tests/TestManifest.rc)
  set_source_files_properties(${_manifest_rc} PROPERTIES OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/app/Pelkor.manifest)
  add_executable(${T_NAME} ${_src} ${_manifest_rc})
  target_compile_options(${T_NAME} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${PELKOR_WARNINGS}>)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main platform)
  target_include_directories(${T_NAME} PRIVATE ${T_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE PELKOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(T_WINDOW)
    set(_props LABELS window RUN_SERIAL TRUE TIMEOUT 180)
  else()
    set(_props TIMEOUT 120)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ${_props})
endfunction()

# A check that runs on the Linux host (bash), for tools that only exist there.
#   pelkor_host_test(NAME <name> SCRIPT <file> [ARGS ...])
function(pelkor_host_test)
  cmake_parse_arguments(T "" "NAME;SCRIPT" "ARGS" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND bash ${T_SCRIPT} ${T_ARGS}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${T_NAME} PROPERTIES LABELS host TIMEOUT 300)
endfunction()
