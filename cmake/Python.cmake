# The embedded interpreter is the first Python 3 that can import numpy and pandas.

function(tavrik_has_data_packages result candidate)
    execute_process(COMMAND ${candidate} -c "import numpy, pandas" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

find_program(TAVRIK_PYTHON python3 VALIDATOR tavrik_has_data_packages REQUIRED DOC "The Python that vqzt embeds")
set(Python3_EXECUTABLE ${TAVRIK_PYTHON})
find_package(Python3 REQUIRED COMPONENTS Interpreter Development)

# Every other Python with headers and a shared library gets a bridge and an extension module as well.
if(CMAKE_BUILD_TYPE STREQUAL "Dev")
    set(every_python OFF)
else()
    set(every_python ON)
endif()
option(TAVRIK_EVERY_PYTHON "Build for every Python version found, not only the embedded one" ${every_python})

# Molvex_NN and TavrikPy_NN for one version. Only the two files that include Python.h are compiled again.
function(tavrik_python_build version headers library)
    string(REPLACE "." "" suffix ${version})
    set(bridge Molvex_${suffix})
    set(module TavrikPy_${suffix})
    if(TARGET ${bridge})
        return()
    endif()

    add_executable(${bridge} runner/interpreter.cpp $<TARGET_OBJECTS:tavrik_bridge>)
    target_link_libraries(${bridge} PRIVATE ${library} ${CMAKE_DL_LIBS})
    set_target_properties(${bridge} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVRIK_STAGE}/Bridges)

    set(folder ${TAVRIK_STAGE}/Packages/${module})
    add_custom_command(OUTPUT ${folder}/pytavrik.py DEPENDS ${PROJECT_SOURCE_DIR}/share/pytavrik.py
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/share/pytavrik.py ${folder}/pytavrik.py)
    add_library(${module} MODULE module/module.cpp ${folder}/pytavrik.py)
    target_link_options(${module} PRIVATE LINKER:--exclude-libs,ALL)
    set_target_properties(${module} PROPERTIES PREFIX "" OUTPUT_NAME tavrik LIBRARY_OUTPUT_DIRECTORY ${folder})

    foreach(target ${bridge} ${module})
        target_include_directories(${target} SYSTEM PRIVATE ${headers})
        target_link_libraries(${target} PRIVATE tavrik_python_common)
        add_dependencies(python_builds ${target})
    endforeach()
endfunction()

# The builds for the Pythons installed under one prefix.
function(tavrik_python_builds_of prefix)
    file(GLOB found ${prefix}/include/python[23].*/Python.h)
    foreach(header ${found})
        cmake_path(GET header PARENT_PATH headers)
        cmake_path(GET headers FILENAME name)
        string(REGEX MATCH "^python(2\\.7|3\\.[6-9]|3\\.[1-9][0-9])m?$" supported ${name})
        file(GLOB libraries ${prefix}/lib/lib${name}.so ${prefix}/lib/${CMAKE_LIBRARY_ARCHITECTURE}/lib${name}.so)
        if(supported AND libraries)
            list(GET libraries 0 library)
            tavrik_python_build(${CMAKE_MATCH_1} ${headers} ${library})
        endif()
    endforeach()
endfunction()

# The target python_builds: the bridges, their console and the extension modules. src/CMakeLists.txt calls it.
function(tavrik_python_builds)
    execute_process(COMMAND ${TAVRIK_PYTHON} -c "import sys; print(sys.prefix, end='')" OUTPUT_VARIABLE home)
    set_source_files_properties(pylink/installations.cpp PROPERTIES COMPILE_DEFINITIONS TAVRIK_PYTHON_HOME="${home}")

    # An archive, so that each build takes only what it calls.
    add_library(tavrik_python_common STATIC module/host_call.cpp $<TARGET_OBJECTS:tavrik_platform>
                $<TARGET_OBJECTS:tavrik_elements> "$<FILTER:$<TARGET_OBJECTS:tavrik_runner>,EXCLUDE,/interpreter[.]>")
    target_link_libraries(tavrik_python_common PUBLIC tavrik_base)
    add_library(tavrik_bridge OBJECT bridge/main.cpp)
    target_link_libraries(tavrik_bridge PRIVATE tavrik_base)

    # A bridge loads its console only to show it, so a hidden one needs neither Qt nor a display.
    add_library(bridge_console MODULE bridge/console_window.cpp)
    target_link_libraries(bridge_console PRIVATE tavrik_python_common Qt6::Widgets)
    set_target_properties(bridge_console PROPERTIES PREFIX "" OUTPUT_NAME console
                                                    LIBRARY_OUTPUT_DIRECTORY ${TAVRIK_STAGE}/Bridges)

    add_custom_target(python_builds)
    add_dependencies(python_builds bridge_console)
    tavrik_python_build(${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR} "${Python3_INCLUDE_DIRS}" Python3::Python)
    if(TAVRIK_EVERY_PYTHON)
        file(GLOB pyenv_versions $ENV{HOME}/.pyenv/versions/* $ENV{PYENV_ROOT}/versions/*)
        foreach(prefix /usr /usr/local ${pyenv_versions})
            tavrik_python_builds_of(${prefix})
        endforeach()
    endif()
endfunction()
