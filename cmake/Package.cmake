# Installation and the Debian package.
#
#   cmake --install build                 lays the program out under /opt/voxa,
#                                         with launchers, menu entry and icon under /usr
#   cmake --install build --prefix ROOT   the same under ROOT (ROOT/opt/voxa, ROOT/usr/...)
#   cd build && cpack -G DEB              voxa_<version>_<arch>.deb
#
# The program folder holds what the program finds beside itself (see
# src/sizing/core/ProgramFolder.h and data/CMakeLists.txt): the two programs,
# the output module, the database, the language files, the pictures, the help,
# the default System.ini and the update key. Tests, benchmarks and build tools
# stay out. The folder is read-only to its users and carries the package marker
# (package.txt): the program keeps each user's settings and working files in the
# user's data folder and leaves updates to the package manager.

# Every destination is relative, laid out from the root of the system (also in a
# build folder configured before, whose prefix is still CMake's /usr/local).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Root the installation is laid out under" FORCE)
endif()
set(KORIMO_INSTALL_DIR opt/voxa)

install(TARGETS VOXA korimo-size RUNTIME DESTINATION ${KORIMO_INSTALL_DIR})
install(TARGETS voxa_output LIBRARY DESTINATION ${KORIMO_INSTALL_DIR} NAMELINK_SKIP)
install(FILES ${KORIMO_BIN_DIR}/data/KRVData.db DESTINATION ${KORIMO_INSTALL_DIR}/data)
# The pictures as the build rendered them; the language files and the help from
# the sources, so that nothing a test or a developer left in build/bin goes along.
install(DIRECTORY ${KORIMO_BIN_DIR}/img/ DESTINATION ${KORIMO_INSTALL_DIR}/img
        FILES_MATCHING PATTERN "*.bmp" PATTERN "*.JPG" PATTERN "*.png")
install(DIRECTORY ${KORIMO_BIN_DIR}/Language/ DESTINATION ${KORIMO_INSTALL_DIR}/Language
        FILES_MATCHING PATTERN "*.bmp")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Language/ DESTINATION ${KORIMO_INSTALL_DIR}/Language
        FILES_MATCHING PATTERN "*.xml")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/HELP/ DESTINATION ${KORIMO_INSTALL_DIR}/HELP PATTERN ".keep" EXCLUDE)
# The help pages' pictures of the screens the build took in each language.
install(DIRECTORY ${KORIMO_BIN_DIR}/HELP/ DESTINATION ${KORIMO_INSTALL_DIR}/HELP FILES_MATCHING PATTERN "*.png")
# The shipped defaults, not build/bin's System.ini (the developer's own file).
install(FILES ${PROJECT_SOURCE_DIR}/data/System.ini ${PROJECT_SOURCE_DIR}/data/update-key.pub
        DESTINATION ${KORIMO_INSTALL_DIR})

configure_file(${PROJECT_SOURCE_DIR}/data/package/package.txt.in ${CMAKE_BINARY_DIR}/package/package.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/package.txt DESTINATION ${KORIMO_INSTALL_DIR})

# The launchers on the PATH: links into the program folder (relative, so that
# they hold under any root). The programs find their folder through the link.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/usr/bin")
  foreach(pair "voxa;VOXA" "korimo-size;korimo-size")
    list(GET pair 0 name)
    list(GET pair 1 target)
    message(STATUS "Installing: ${root}/usr/bin/${name} -> ../../opt/voxa/${target}")
    file(REMOVE "${root}/usr/bin/${name}")
    file(CREATE_LINK "../../opt/voxa/${target}" "${root}/usr/bin/${name}" SYMBOLIC)
  endforeach()
]])
install(FILES ${PROJECT_SOURCE_DIR}/data/package/voxa.desktop DESTINATION usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/voxa.svg DESTINATION usr/share/icons/hicolor/scalable/apps)

# --- cpack -G DEB ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voxa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korimo")
set(CPACK_PACKAGE_CONTACT "Korimo VOXA team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sizing of electric actuators and grippers")
set(CPACK_PACKAGE_DESCRIPTION
    "VOXA chooses electric actuators and grippers for a motion task: from the
load, the stroke, the speed and the duty it works out the forces, times and
margins and lists the models that fit, with printed and PDF reports and saved
sizings. korimo-size does the same sizing from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korimo VOXA team")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs and the output module link, found by dpkg-shlibdeps;
# then what they load at run time: the SQLite driver of Qt SQL, the fonts of the
# Chinese, Japanese and Korean texts and the face the About page names, and Qt's
# own texts in the nine other languages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-noto-cjk, fonts-dejavu-core, qt6-translations-l10n")
# Printing goes through CUPS when it is there; the proxy password through a secret store.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
