# What is left in bin/, and the default installation.

add_custom_target(programs)

function(kqv_add_program name folder)
    file(GLOB main CONFIGURE_DEPENDS ${folder}/main.cpp)
    if(main)
        add_executable(${name} ${main})
        target_link_libraries(${name} PRIVATE ${ARGN})
        add_dependencies(programs ${name})
    endif()
endfunction()

function(kqv_add_module name)
    add_library(${name} MODULE ${ARGN})
    set_target_properties(${name} PROPERTIES PREFIX "")
    add_dependencies(programs ${name})
endfunction()

kqv_add_program(kqvw src/terminal/app terminal_app art_common art_terminal)
kqv_add_program(ordex src/shell shell art_common art_shell)
kqv_add_program(kqv-practice practice practice)
# What the launcher shows when a start from the menu fails.
kqv_add_program(kqv-notice src/shell/notice libs_skin)
# What the launcher asks whether a display can be opened: an X client and nothing more, so that it starts where Qt's
# libraries would not.
kqv_add_program(kqv-display src/shell/display xcb)
set_target_properties(kqv-display PROPERTIES AUTOMOC OFF)

if(TARGET trading_exports)
    kqv_add_module(qx ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(qx PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,trading_exports> art_common art_trading)
    target_link_options(qx PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/qx.map)
endif()

kqv_add_module(webpane src/platform/web_module/web_module.cpp src/platform/site_proxy.cpp src/platform/page_site.cpp
               src/platform/paths.cpp)
target_link_libraries(webpane PRIVATE kqv_dependencies Qt6::WebEngineWidgets)
# The scripts that the browser puts into the pages, as ":/web_pane/name.js".
file(GLOB page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/web_pane/*.js)
qt6_add_resources(webpane page_scripts PREFIX /web_pane BASE ${CMAKE_SOURCE_DIR}/resources/web_pane FILES ${page_scripts})

file(GLOB_RECURSE defaults CONFIGURE_DEPENDS resources/installation/*)
add_custom_command(
    OUTPUT installation.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/convert-installation ${CMAKE_SOURCE_DIR}/resources/installation installation
    COMMAND ${CMAKE_COMMAND} -E touch installation.stamp
    DEPENDS ${defaults} scripts/convert-installation
    COMMENT "Converting the default installation")
add_custom_target(default_installation ALL DEPENDS installation.stamp)
add_dependencies(programs default_installation)

# The selection plug-ins of the default installation, under the names that the terminal looks for.
add_library(plugin_breakout MODULE src/terminal/tools/plugin_module/breakout_selection.cpp)
set_target_properties(plugin_breakout PROPERTIES PREFIX "" OUTPUT_NAME breakout SUFFIX ".dll"
                                                 LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
target_link_libraries(plugin_breakout PRIVATE kqv_dependencies platform)
add_custom_target(installation_plugins ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory installation/plugin
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:plugin_breakout> installation/plugin/)
add_dependencies(installation_plugins plugin_breakout default_installation)
add_dependencies(programs installation_plugins)
