# Helpers shared by every part of the build.

# kelvo_add_parts(<part>...)
# Adds the named sub-folders of the current folder, in this order. Every part is required: a
# missing folder stops the configuration (add_subdirectory says which), and so does a folder
# with a CMakeLists.txt that is not named, so no part drops out of the build unnoticed.
function(kelvo_add_parts)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(child IN LISTS children)
        get_filename_component(folder ${child} DIRECTORY)
        if(NOT folder IN_LIST ARGN)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder} is not named in "
                                "${CMAKE_CURRENT_LIST_FILE}: add it to the list of parts")
        endif()
    endforeach()
    foreach(part IN LISTS ARGN)
        add_subdirectory(${part})
    endforeach()
endfunction()

# kelvo_add_plugin(<target> SOURCES ... LIBS ...)
# A Qt plug-in (MODULE library) written to bin/Lib as <target>.so.
function(kelvo_add_plugin target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} MODULE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${KELVO_PLUGIN_DIR})
    install(TARGETS ${target} LIBRARY DESTINATION ${KELVO_INSTALL_APPDIR}/Lib)
    # The plug-ins the program needs to run (the kelvo_run target).
    set_property(GLOBAL APPEND PROPERTY KELVO_PLUGINS ${target})
endfunction()

# kelvo_add_test(<name> SOURCES ... LIBS ... [GUI])
# A Qt Test program in bin, registered with CTest on the offscreen platform.
function(kelvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    # Header-only helpers every test may use (privatedatahome.h).
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${KELVO_BIN_DIR})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 300)
endfunction()

# kelvo_add_bench(<name> SOURCES ... LIBS ...)
# A benchmark program in bin, run by scripts/bench, never by CTest.
function(kelvo_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
