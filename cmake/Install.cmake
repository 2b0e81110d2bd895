# Installed like a desktop program: the executable, the resource store, the
# application icon (SVG and PNG sizes), the desktop entry and the man page.
include(GNUInstallDirs)

add_executable(ventaloft-svg2png ${CMAKE_SOURCE_DIR}/tools/svg2png/svg2png.cpp)
target_link_libraries(ventaloft-svg2png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set_target_properties(ventaloft-svg2png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(VENTALOFT_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/Images/UI/app_icon.svg)
set(icon_pngs "")
foreach(size 16 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/ventaloft.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ventaloft-svg2png ${VENTALOFT_ICON_SVG} ${png} ${size}
    DEPENDS ventaloft-svg2png ${VENTALOFT_ICON_SVG}
    COMMENT "Application icon ${size}x${size}")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

install(TARGETS ventaloft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ventaloft/assets
        PATTERN "README.md" EXCLUDE)
install(FILES ${VENTALOFT_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ventaloft.svg)
install(FILES ${CMAKE_SOURCE_DIR}/dist/ventaloft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/ventaloft.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
