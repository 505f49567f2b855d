# The Debian package: the programs and the default installation read-only under usr/lib/kqv, the commands, the menu
# entries and their icons. ./run package builds package_icons and runs CPack on this. As in the build, bin/ holds the
# programs and the launcher, and installation/ beside it the default installation; the libraries lie apart from the
# system's, where no ldconfig need look for them.

set(KQV_PACKAGE_DIR usr/lib/kqv)

install(TARGETS kqvw ordex kqv-practice kqv-notice kqv-display RUNTIME DESTINATION ${KQV_PACKAGE_DIR}/bin)
install(TARGETS webpane LIBRARY DESTINATION ${KQV_PACKAGE_DIR}/bin)
# The web pane calls the C library only through Qt, so the linker would leave it unnamed, which a library must not.
target_link_libraries(webpane PRIVATE -Wl,--push-state,--no-as-needed -l:libc.so.6 -Wl,--pop-state)
if(TARGET qx)
    install(TARGETS qx LIBRARY DESTINATION ${KQV_PACKAGE_DIR}/bin)
endif()
# The plug-in is a built library, installed as such so that it is stripped like the programs.
install(DIRECTORY ${CMAKE_BINARY_DIR}/installation/ DESTINATION ${KQV_PACKAGE_DIR}/installation
        PATTERN plugin EXCLUDE)
install(TARGETS plugin_breakout LIBRARY DESTINATION ${KQV_PACKAGE_DIR}/installation/plugin)
install(PROGRAMS scripts/kqv-launcher DESTINATION ${KQV_PACKAGE_DIR}/bin)
add_test(NAME Launcher.Installation COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-launcher $<TARGET_FILE:kqv-practice>)
set_tests_properties(Launcher.Installation PROPERTIES TIMEOUT 900)
add_test(NAME Package.Version COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-package-version)
add_test(NAME LongSession.Growth COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-long-session)

# kqvw and ordex are the launcher, which starts the program of its name in the user's own installation.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
foreach(command kqvw ordex)
    file(CREATE_LINK ../lib/kqv/bin/kqv-launcher ${CMAKE_BINARY_DIR}/package/${command} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/package/${command} DESTINATION usr/bin)
endforeach()

install(FILES resources/package/kqvw.desktop resources/package/ordex.desktop resources/package/kqvw-practice.desktop
        DESTINATION usr/share/applications)

# The programs' own window icons, as the desktop's icon theme wants them.
add_executable(kqv-draw-icon EXCLUDE_FROM_ALL cmake/draw_icon.cpp)
target_link_libraries(kqv-draw-icon PRIVATE Qt6::Svg Qt6::Gui)
set_target_properties(kqv-draw-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(icon_files)
foreach(icon kqvw:resources/terminal/icons/terminal.svg ordex:resources/shell/ordex.svg)
    string(REPLACE ":" ";" icon ${icon})
    list(GET icon 0 name)
    list(GET icon 1 drawing)
    install(FILES ${drawing} DESTINATION usr/share/icons/hicolor/scalable/apps RENAME ${name}.svg)
    foreach(size 16 22 24 32 48 64 128 256)
        set(picture ${CMAKE_BINARY_DIR}/package/icons/${size}x${size}/apps/${name}.png)
        add_custom_command(
            OUTPUT ${picture}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package/icons/${size}x${size}/apps
            COMMAND kqv-draw-icon ${CMAKE_SOURCE_DIR}/${drawing} ${size} ${picture}
            DEPENDS kqv-draw-icon ${drawing}
            COMMENT "Drawing the ${size} pixel icon of ${name}")
        list(APPEND icon_files ${picture})
    endforeach()
endforeach()
add_custom_target(package_icons DEPENDS ${icon_files})
install(DIRECTORY ${CMAKE_BINARY_DIR}/package/icons/ DESTINATION usr/share/icons/hicolor)

set(KQV_MAINTAINER "KqvW developers <kqvw@example.com>" CACHE STRING "The package's maintainer")
# The version and the changelog follow each commit: the command runs again when the repository's HEAD moves.
set(version_depends)
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute --git-path logs/HEAD
                OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(head_log AND EXISTS ${head_log})
    list(APPEND version_depends ${head_log})
endif()
add_custom_command(
    OUTPUT package/version package/changelog
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBASE=${PROJECT_VERSION}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/resources/package/changelog.in -DMAINTAINER=${KQV_MAINTAINER}
            -DOUTPUT=${CMAKE_BINARY_DIR}/package -P ${CMAKE_SOURCE_DIR}/cmake/package_version.cmake
    DEPENDS cmake/package_version.cmake resources/package/changelog.in ${version_depends}
    COMMENT "Giving the package its version"
    VERBATIM)
add_custom_command(
    OUTPUT package/changelog.gz package/kqvw.1.gz
    COMMAND gzip -9n -c changelog >changelog.gz
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/resources/package/kqvw.1 >kqvw.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog resources/package/kqvw.1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package)
add_custom_target(package_documents DEPENDS package/changelog.gz package/kqvw.1.gz)
add_dependencies(package_icons package_documents)
install(FILES resources/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION usr/share/doc/kqv)
# One manual page tells of both commands.
file(CREATE_LINK kqvw.1.gz ${CMAKE_BINARY_DIR}/package/ordex.1.gz SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/kqvw.1.gz ${CMAKE_BINARY_DIR}/package/ordex.1.gz
        DESTINATION usr/share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kqv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The build's own version, which the changelog names too.
set(CPACK_KQV_VERSION_FILE ${CMAKE_BINARY_DIR}/package/version)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_cpack.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_SOURCE_DIR}/build/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_PACKAGE_CONTACT ${KQV_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the Chinese securities markets")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kqvw is an analysis terminal: live quote lists, intraday and K-line charts
with indicators and drawing tools, sectors, warnings, reports and stock
selection. ordex and the trading library qx.so trade stock, margin, futures
and funds through a broker's trading centre.

The practice servers, kqv-practice, serve a simulated market and trading
centre on loopback, for trying it without a broker.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the window system's plug-in at run time, where dpkg-shlibdeps cannot see it. The CJK font draws every
# Chinese text. A terminal window tells why a start from the menu failed where the notice program cannot start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-qpa-plugins, xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
