# Translation catalogs: po/<lang>.po compiled by msgfmt --check into
# build/locale/<lang>/LC_MESSAGES/ventaloft.mo, next to the executable (as the
# assets are), and installed in share/locale. The Chinese texts are the
# message ids, so Chinese has no catalog.
#
#   cmake --build build --target pot        re-extracts po/ventaloft.pot
#   cmake --build build --target po-update  merges it into every po/<lang>.po
find_program(MSGFMT msgfmt REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

file(GLOB VENTALOFT_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(mo_files "")
foreach(po ${VENTALOFT_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/ventaloft.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Catalog ${lang}")
  list(APPEND mo_files ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(catalogs ALL DEPENDS ${mo_files})
add_dependencies(ventaloft catalogs)

# The sources whose texts are marked: Tr("...") and TrNoop("...").
set(VENTALOFT_XGETTEXT_ARGS --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrNoop
    --add-comments=TRANSLATORS: --package-name=Ventaloft --package-version=${PROJECT_VERSION}
    --msgid-bugs-address=ventaloft --add-location=file --no-wrap --sort-by-file)
set(VENTALOFT_TEXT_DIRS app content engine game platform)
add_custom_target(pot
  COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${CMAKE_SOURCE_DIR}/po/ventaloft.pot "-DARGS=${VENTALOFT_XGETTEXT_ARGS}"
          "-DDIRS=${VENTALOFT_TEXT_DIRS}" -P ${CMAKE_SOURCE_DIR}/cmake/ExtractTexts.cmake
  COMMENT "Extracting po/ventaloft.pot" VERBATIM)
add_custom_target(po-update
  COMMAND ${CMAKE_COMMAND} -E echo "merging po/ventaloft.pot"
  DEPENDS pot)
foreach(po ${VENTALOFT_PO_FILES})
  add_custom_command(TARGET po-update POST_BUILD
    COMMAND ${MSGMERGE} --quiet --update --backup=none --no-wrap ${po} ${CMAKE_SOURCE_DIR}/po/ventaloft.pot)
endforeach()
