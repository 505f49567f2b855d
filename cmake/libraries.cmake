# One static library for each folder of layers.txt: src/terminal/core becomes terminal_core.
# Leaves the folders in KQV_FOLDERS, and each side's libraries in KQV_LIBRARIES_<side>.

function(kqv_library_name folder result)
    string(REGEX REPLACE "^src/" "" name ${folder})
    string(REPLACE "/" "_" name ${name})
    set(${result} ${name} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS cmake/layers.txt)
file(STRINGS cmake/layers.txt rows REGEX "^[a-z]")

foreach(row IN LISTS rows)
    separate_arguments(row UNIX_COMMAND "${row}")
    list(POP_FRONT row folder side widgets)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$|/web_module/")
    if(NOT sources)
        continue()
    endif()

    kqv_library_name(${folder} library)
    add_library(${library} STATIC ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${library} PUBLIC kqv_dependencies ${KQV_LIBRARIES_${side}} ${KQV_LIBRARIES_common})
    if(widgets)
        target_precompile_headers(${library} REUSE_FROM pch_widgets)
    else()
        target_precompile_headers(${library} REUSE_FROM pch_core)
    endif()
    set_target_properties(${library} PROPERTIES KQV_SIDE ${side})

    list(PREPEND KQV_LIBRARIES_${side} ${library})
    list(APPEND KQV_FOLDERS ${folder})
endforeach()

# Art: resources/terminal/icons/x.svg is ":/terminal/icons/x.svg". Object libraries, so that the linker keeps them.
foreach(side common terminal trading shell)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources resources/${side}/*)
    list(TRANSFORM files REPLACE ".+" "<file alias=\"\\0\">${CMAKE_SOURCE_DIR}/resources/\\0</file>")
    list(JOIN files "\n" entries)
    file(CONFIGURE OUTPUT ${side}.qrc CONTENT "<RCC><qresource>\n${entries}\n</qresource></RCC>\n")
    set(generated ${CMAKE_BINARY_DIR}/empty.cpp)
    if(files)
        qt6_add_resources(generated ${CMAKE_BINARY_DIR}/${side}.qrc)
    endif()
    add_library(art_${side} OBJECT ${generated})
    set_target_properties(art_${side} PROPERTIES AUTOMOC OFF)
endforeach()
