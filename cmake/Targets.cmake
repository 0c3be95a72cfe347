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

# velto_add_tests(FOLDER LABEL): the tests of one folder as the program <FOLDER>Tests, under a CTest label.
function(velto_add_tests layer label)
    velto_find_sources(sources ${layer})
    add_executable(${layer}Tests ${sources})
    target_link_libraries(${layer}Tests PRIVATE TestSupport)
    gtest_discover_tests(${layer}Tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS ${label})
    add_dependencies(NativeTests ${layer}Tests)
endfunction()
