# The install folder goes to lib/tavrik as it is: vqzt finds its files beside itself, also through the link in bin.

include(GNUInstallDirs)
set(home lib/tavrik)

install(DIRECTORY ${TAVRIK_STAGE}/ DESTINATION ${home} USE_SOURCE_PERMISSIONS PATTERN __pycache__ EXCLUDE)

file(RELATIVE_PATH program /${CMAKE_INSTALL_BINDIR} /${home}/vqzt)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/links)
file(CREATE_LINK ${program} ${PROJECT_BINARY_DIR}/links/vqzt SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/links/vqzt TYPE BIN)

install(FILES resources/tavrik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/svg/tavrik.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
