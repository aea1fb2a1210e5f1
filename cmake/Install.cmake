# `cmake --install` puts the program on a desktop: the program, its libraries in a
# folder of their own found from it, the desktop entry, the icons of the theme and the
# AppStream metadata. Its resources are compiled into it.
include(GNUInstallDirs)

set(QUILLET_ID example.quillet.Quillet)
set(QUILLET_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quillet)

set_target_properties(Quillet PROPERTIES INSTALL_RPATH "$ORIGIN/../${QUILLET_LIBDIR}")
set_target_properties(vantle platform PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS Quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantle platform LIBRARY DESTINATION ${QUILLET_LIBDIR})

set(QUILLET_DESKTOP ${PROJECT_SOURCE_DIR}/app/desktop)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/app/res/images/hicolor/quillet-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLET_ID}.png)
endforeach()
install(FILES ${QUILLET_DESKTOP}/${QUILLET_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The entry names the program by its installed path: the prefix is known only now.
install(CODE "
  set(QUILLET_ID ${QUILLET_ID})
  set(QUILLET_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Quillet\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${QUILLET_ID}.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${QUILLET_DESKTOP}/quillet.desktop.in\" \"\${entry}\" @ONLY)
")
