# How a folder becomes a target. Sources are found by pattern, so a new file needs no edit here.

function(velto_find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# velto_add_layer(FOLDER LIBRARIES...): one folder of Runtime/ as one library of the same name.
function(velto_add_layer name)
    velto_find_sources(sources ${name})
    # An executable's entry lies beside the library that holds the rest of it.
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Runtime)
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# How long CTest waits for a test program to list its tests: enough for a machine that stops for minutes.
set(VELTO_DISCOVERY_TIMEOUT 300)

# velto_add_tests(FOLDER LABEL [EXCLUDE SUBFOLDER...]): the tests of one folder as the program <FOLDER>Tests (slashes
# left out of the name), under a CTest label; the sub-folders named after EXCLUDE are left to programs of their own.
function(velto_add_tests layer label)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
    velto_find_sources(sources ${layer})
    foreach(subfolder IN LISTS arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${layer}/${subfolder}/")
    endforeach()
    string(REPLACE "/" "" program ${layer}Tests)
    add_executable(${program} ${sources})
    target_link_libraries(${program} PRIVATE TestSupport)
    gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${VELTO_DISCOVERY_TIMEOUT} NO_PRETTY_VALUES
                         PROPERTIES LABELS ${label})
    add_dependencies(NativeTests ${program})
endfunction()
