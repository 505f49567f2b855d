# Compiler settings, outside libraries and precompiled headers.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
set(CMAKE_AUTOGEN_PARALLEL 2)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Network PrintSupport Svg Test WebEngineWidgets)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(fmt REQUIRED)

# Every file is compiled alike, so that one precompiled header fits programs and modules.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -fPIC -fsigned-char -fvisibility=hidden
                    -fvisibility-inlines-hidden)

find_program(CCACHE ccache)
# Each header is hashed for what it holds now: a hash kept by inode and time could be another file's, written in the
# same tick on an inode set free (a checkout or a rebase does that), and hand back an object of older code.
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

add_library(kqv_dependencies INTERFACE)
target_include_directories(kqv_dependencies INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_link_libraries(kqv_dependencies INTERFACE Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::Svg ZLIB::ZLIB
                                                 OpenSSL::Crypto fmt::fmt)

function(kqv_add_precompiled_header name)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "// For targets that have no source of their own.\n")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PUBLIC kqv_dependencies)
    target_precompile_headers(${name} PRIVATE <algorithm> <array> <cmath> <functional> <map> <memory> <optional>
                              <ranges> <span> <unordered_map> <variant> <vector> <QDateTime> <QHash> <QObject>
                              <QPointer> <QStringList> <QTimer> <QVariant> ${ARGN})
endfunction()

# Only what most files use: every header here costs each file its template instantiations.
set(KQV_WIDGET_HEADERS <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QKeyEvent>
                       <QLabel> <QLineEdit> <QMenu> <QPainter> <QPushButton>)
kqv_add_precompiled_header(pch_core)
kqv_add_precompiled_header(pch_widgets ${KQV_WIDGET_HEADERS})
