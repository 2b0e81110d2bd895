# The Debian package, made by CPack's DEB generator from this build tree:
#   cmake --build build --target deb      ->  build/ventaloft_<version>_<arch>.deb
# (scripts/package.sh does the whole road from a fresh clone.) CPack installs
# the ordinary install rules into a staging folder under /usr, then
# cmake/DebianLayout.cmake turns that into what Debian wants of a game
# (/usr/games, /usr/share/games/ventaloft, compressed man pages, the doc
# folder), and dpkg-shlibdeps works out the shared-library Depends.
# Also the AppStream metainfo, which the ordinary install carries too.

# Debian builds programs with every relocation bound at start (bindnow); the
# link is all it takes.
target_link_options(ventaloft PRIVATE -Wl,-z,relro -Wl,-z,now)

# One place each for what a maintainer sets once.
set(VENTALOFT_APPSTREAM_ID "org.ventaloft.ventaloft" CACHE STRING
    "AppStream component id (reverse domain name); also the metainfo file's name")
set(VENTALOFT_SCREENSHOT_URL_BASE "https://ventaloft.example.org/screenshots" CACHE STRING
    "Public web folder holding the pictures of docs/screenshots, for software centres (no trailing slash)")
set(VENTALOFT_DEB_MAINTAINER "The Ventaloft developers <ventaloft@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# AppStream metainfo.
set(ventaloft_metainfo ${CMAKE_BINARY_DIR}/dist/${VENTALOFT_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/ventaloft.metainfo.xml.in ${ventaloft_metainfo} @ONLY)
install(FILES ${ventaloft_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable copyright file names every bundled asset: each picture
# and data file of assets/, and each recipe the sounds are synthesised from.
file(GLOB_RECURSE ventaloft_asset_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/assets/*)
list(REMOVE_ITEM ventaloft_asset_files assets/README.md)
list(SORT ventaloft_asset_files)
file(GLOB ventaloft_recipe_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/tools/synth/recipes/*.txt)
list(SORT ventaloft_recipe_files)
list(JOIN ventaloft_asset_files "\n " VENTALOFT_COPYRIGHT_ASSETS)
list(JOIN ventaloft_recipe_files "\n " VENTALOFT_COPYRIGHT_RECIPES)
configure_file(${CMAKE_SOURCE_DIR}/dist/debian/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)

# What the package is; the rest of its control fields come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ventaloft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ventaloft developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: fly a plane up the road of a life")
set(CPACK_PACKAGE_DESCRIPTION
"Fly your plane upward past the landmarks of a life, from a small river and a
hospital through school, a wedding and work to a park and, last, a cemetery.
Energy drains as you fly and faster while you steer: catch lightning to refill
it, collect stars, dodge enemy planes and ride out the crosswinds. Between
runs, keep a hangar of planes and spend the stars on upgrades and repaints.

The rewarded videos of the settings screen are a demonstration: the game
contacts no advertising network.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VENTALOFT_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: SDL_mixer (opened
# when the sound device opens), libGL and Mesa's drivers (SDL's OpenGL
# renderer), and the CJK font that fontconfig is asked for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libgl1, libgl1-mesa-dri, fonts-wqy-microhei")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
# Read by DebianLayout.cmake (CPack hands every CPACK_ variable to it).
set(CPACK_VENTALOFT_CHANGELOG ${CMAKE_SOURCE_DIR}/dist/debian/changelog)
set(CPACK_VENTALOFT_COPYRIGHT ${CMAKE_BINARY_DIR}/dist/copyright)
set(CPACK_VENTALOFT_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/dist/debian/lintian-overrides)
set(CPACK_VENTALOFT_STRIP ${CMAKE_STRIP})
# CPack's package_source target, should anyone run it: the sources without build trees.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/_CPack_Packages/")
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
include(CPack)

# Only what the package holds is built first, not the tests.
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -B ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Debian package"
  VERBATIM)
add_dependencies(deb ventaloft icons assets)
