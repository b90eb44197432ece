# The program folder as it ships: `cmake --install <build> --prefix <folder>`
# lays out Pelkor.exe, Zemu.dll, the runtime DLLs and the files beside them.
install(TARGETS Pelkor Zemu RUNTIME DESTINATION . LIBRARY DESTINATION .)
install(FILES ${PELKOR_RUNTIME_DLLS} DESTINATION .)
foreach(_dir skins layouts language db firmware)
  install(DIRECTORY DESTINATION ${_dir})
endforeach()
set(PELKOR_FONTS OpenSans-Regular.ttf OpenSans-Light.ttf OpenSans-Semibold.ttf OpenSans-ExtraBold.ttf)
foreach(_font ${PELKOR_FONTS})
  set(_path /usr/share/fonts/truetype/open-sans/${_font})
  if(EXISTS ${_path})
    install(FILES ${_path} DESTINATION font)
  endif()
endforeach()
