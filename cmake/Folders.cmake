# One object library a source folder, grouped into floors. A program that links a floor gets every object of that
# floor and of those below it, and nothing else, so a call that climbs the house fails to link.

add_library(tavrik_base INTERFACE)
target_include_directories(tavrik_base INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tavrik_base INTERFACE fmt::fmt Threads::Threads)

set(TAVRIK_LIBRARIES_plain tavrik_base)
set(TAVRIK_LIBRARIES_model ${TAVRIK_LIBRARIES_plain} Qt6::Core Qt6::Gui ZLIB::ZLIB)
set(TAVRIK_LIBRARIES_widgets ${TAVRIK_LIBRARIES_model} Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::TextToSpeech)

set(TAVRIK_HEADERS_plain <algorithm> <array> <chrono> <filesystem> <functional> <map> <memory> <optional> <span>
                         <string> <unordered_map> <vector> <fmt/printf.h>)
set(TAVRIK_HEADERS_model ${TAVRIK_HEADERS_plain} <QImage> <QString> <QTextCursor> <QTextDocument>)
set(TAVRIK_HEADERS_widgets ${TAVRIK_HEADERS_model} <QApplication> <QDialog> <QKeyEvent> <QMainWindow> <QMenu>
                           <QPainter> <QPushButton> <QTabBar> <QTextEdit> <QTimer> <QAbstractItemView>)

# An empty library whose only product is a precompiled header.
function(tavrik_precompiled_header name)
    cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(pch_${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(pch_${name} PRIVATE ${ARG_LIBRARIES})
    target_precompile_headers(pch_${name} PRIVATE ${ARG_HEADERS})
endfunction()

foreach(kind plain model widgets)
    tavrik_precompiled_header(${kind} LIBRARIES ${TAVRIK_LIBRARIES_${kind}} HEADERS ${TAVRIK_HEADERS_${kind}})
endforeach()

# The target tavrik_<folder> for src/<folder>. `kind` says how much of Qt it sees: plain (none), model or widgets.
function(tavrik_folder folder kind)
    string(REPLACE "/" "_" target tavrik_${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} OBJECT ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${target} PUBLIC ${TAVRIK_LIBRARIES_${kind}})
    target_precompile_headers(${target} REUSE_FROM pch_${kind})
    if(kind STREQUAL "widgets")
        target_link_libraries(${target} PUBLIC tavrik_dialogs)
    endif()
endfunction()

# The target floor_<name>: the given folders, standing on the floor BELOW.
function(tavrik_floor name kind)
    cmake_parse_arguments(ARG "" "BELOW" "FOLDERS" ${ARGN})
    add_library(floor_${name} INTERFACE)
    if(ARG_BELOW)
        target_link_libraries(floor_${name} INTERFACE floor_${ARG_BELOW})
    endif()
    foreach(folder ${ARG_FOLDERS})
        tavrik_folder(${folder} ${kind})
        string(REPLACE "/" "_" target tavrik_${folder})
        target_link_libraries(floor_${name} INTERFACE ${target})
        target_sources(floor_${name} INTERFACE $<TARGET_OBJECTS:${target}>)
    endforeach()
endfunction()
