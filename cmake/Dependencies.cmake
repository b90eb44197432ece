# Imported targets for what tools/deps.sh built with MinGW into the cache.
set(_sqlite ${PELKOR_DEPS}/sqlite3)
set(_minizip ${PELKOR_DEPS}/minizip)
foreach(_f ${_sqlite}/lib/libsqlite3.a ${_minizip}/lib/libminizip.a)
  if(NOT EXISTS ${_f})
    message(FATAL_ERROR "${_f} is missing: run tools/setup.sh")
  endif()
endforeach()

add_library(sqlite3 STATIC IMPORTED GLOBAL)
set_target_properties(sqlite3 PROPERTIES
  IMPORTED_LOCATION ${_sqlite}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${_sqlite}/include)

find_library(PELKOR_ZLIB NAMES libz.a z REQUIRED)
add_library(minizip STATIC IMPORTED GLOBAL)
set_target_properties(minizip PROPERTIES
  IMPORTED_LOCATION ${_minizip}/lib/libminizip.a
  INTERFACE_INCLUDE_DIRECTORIES ${_minizip}/include
  INTERFACE_LINK_LIBRARIES ${PELKOR_ZLIB})

if(PELKOR_TESTS)
  set(GTest_DIR ${PELKOR_DEPS}/googletest/lib/cmake/GTest)
  find_package(GTest REQUIRED CONFIG)
endif()

# The MinGW runtime DLLs that Pelkor.exe, Zemu.dll and the tests share.
set(PELKOR_RUNTIME_DLLS)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(EXISTS ${_path})
    get_filename_component(_path ${_path} REALPATH)
    list(APPEND PELKOR_RUNTIME_DLLS ${_path})
    file(COPY ${_path} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
endforeach()
