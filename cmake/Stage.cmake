# Fills the install folder around vqzt: the files of share/ and docs/, the icons and the welcome package.

file(GLOB_RECURSE shared_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/share/* ${PROJECT_SOURCE_DIR}/docs/*)
add_custom_command(
    OUTPUT share.stamp
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/share ${TAVRIK_STAGE}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs ${TAVRIK_STAGE}/docs
    COMMAND ${CMAKE_COMMAND} -E touch share.stamp
    DEPENDS ${shared_files}
    COMMENT "Copying share/ and docs/ into the install folder")

find_path(TAVRIK_BREEZE index.theme PATHS /usr/share/icons/breeze /usr/local/share/icons/breeze REQUIRED
          DOC "The folder of the Breeze icon theme")
file(GLOB own_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/svg/*.svg)
add_custom_command(
    OUTPUT icons.stamp
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_icons>
            ${PROJECT_SOURCE_DIR}/resources/icons.txt ${PROJECT_SOURCE_DIR}/resources/svg ${TAVRIK_BREEZE}
            ${TAVRIK_STAGE}/icon
    COMMAND ${CMAKE_COMMAND} -E touch icons.stamp
    DEPENDS make_icons ${PROJECT_SOURCE_DIR}/resources/icons.txt ${own_icons}
    COMMENT "Making the icons")

# The package of the first start. Its guide comes last, since loading ends there.
set(welcome_package ${TAVRIK_STAGE}/seed/SIO/new.sio)
add_custom_command(
    OUTPUT ${welcome_package}
    COMMAND make_package ${welcome_package} "homes.csv|DataSpace|" "Welcome.gd.rtf|Guides|guide"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/resources/welcome
    DEPENDS make_package resources/welcome/homes.csv resources/welcome/Welcome.gd.rtf
    COMMENT "Packing the welcome guide"
    VERBATIM)

# The calculator's image, compiled from its grammar by the program's own compiler.
set(formula_image ${TAVRIK_STAGE}/seed/Automatons/AutoImages/_formula.$1.c)
add_custom_command(
    OUTPUT ${formula_image}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_image>
            ${PROJECT_SOURCE_DIR}/share/seed/Automatons/formula.xml _formula ${TAVRIK_STAGE}/seed
    DEPENDS make_image share.stamp ${PROJECT_SOURCE_DIR}/share/seed/Automatons/formula.xml
    COMMENT "Compiling the calculator's grammar"
    VERBATIM)

add_custom_target(stage ALL DEPENDS share.stamp icons.stamp ${welcome_package} ${formula_image})
add_dependencies(stage python_builds)
add_dependencies(vqzt stage)

# Everything that a user needs, without the tests.
add_custom_target(install_folder DEPENDS vqzt)
