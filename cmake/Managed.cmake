# How managed code is built: C# assemblies compiled by mcs, the data folders that carry them, and the code that the
# runtime compiles ahead of time and links into an executable. docs/scripting.md tells the whole road.

find_program(MCS mcs REQUIRED)
find_program(MONO_EXECUTABLE mono REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MonoRuntime REQUIRED IMPORTED_TARGET mono-2)

# Every assembly lies in this folder once built, beside the class libraries, which are copied from Mono's profile.
set(VELTO_MANAGED_FOLDER ${PROJECT_BINARY_DIR}/Managed)
set(VELTO_CLASS_LIBRARY_FOLDER /usr/lib/mono/4.5)
set(VELTO_CLASS_LIBRARIES
    mscorlib System System.Core System.Xml System.Configuration System.Numerics System.Security Mono.Security
    System.Json)

# Compiled with symbols, so that a stack trace names file and line, and every warning stops the build.
set(VELTO_MCS_FLAGS -target:library -debug -optimize+ -warnaserror+ -nologo -sdk:4.5)

foreach(library IN LISTS VELTO_CLASS_LIBRARIES)
    add_custom_command(
        OUTPUT ${VELTO_MANAGED_FOLDER}/${library}.dll
        COMMAND ${CMAKE_COMMAND} -E copy ${VELTO_CLASS_LIBRARY_FOLDER}/${library}.dll ${VELTO_MANAGED_FOLDER}/
        DEPENDS ${VELTO_CLASS_LIBRARY_FOLDER}/${library}.dll
        COMMENT "Copying ${library}.dll")
    list(APPEND classLibraryFiles ${VELTO_MANAGED_FOLDER}/${library}.dll)
endforeach()
add_custom_target(ClassLibraries DEPENDS ${classLibraryFiles})

# In full ahead-of-time mode the runtime finds no code for as many of an assembly's methods as it has wrappers and
# other extra methods. Each assembly therefore gets this many empty methods that nothing calls, after every class
# written in its sources (only the classes the compiler makes for closures and iterators follow them), more than any
# assembly here has extra methods.
set(VELTO_AHEAD_OF_TIME_PADDING_SIZE 4096)
set(VELTO_AHEAD_OF_TIME_PADDING ${PROJECT_BINARY_DIR}/AheadOfTimePadding.cs)
set(padding "// Made by cmake/Managed.cmake: methods that the runtime may take for extra methods.\nstatic class AheadOfTimePadding\n{\n")
foreach(index RANGE 1 ${VELTO_AHEAD_OF_TIME_PADDING_SIZE})
    string(APPEND padding "    static void Method${index}() {}\n")
endforeach()
string(APPEND padding "}\n")
file(CONFIGURE OUTPUT ${VELTO_AHEAD_OF_TIME_PADDING} CONTENT "${padding}")

# velto_add_assembly(NAME FOLDER [REFERENCES ASSEMBLY...] [FILES DLL...] [EXCLUDE FOLDER...] [SOURCES FILE...]): every
# .cs file below FOLDER, less those below an EXCLUDE folder, and the SOURCES made by the build, as NAME.dll.
# REFERENCES names assemblies made here, FILES further ones by path; the class libraries are always at hand.
function(velto_add_assembly name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "REFERENCES;FILES;EXCLUDE;SOURCES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cs)
    list(APPEND sources ${arg_SOURCES})
    foreach(excluded IN LISTS arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${excluded}/")
    endforeach()
    list(APPEND sources ${PROJECT_SOURCE_DIR}/cmake/AheadOfTimeAnchor.cs ${VELTO_AHEAD_OF_TIME_PADDING})
    set(output ${VELTO_MANAGED_FOLDER}/${name}.dll)
    set(references)
    set(dependencies ${sources} ClassLibraries)
    foreach(reference IN LISTS arg_REFERENCES)
        list(APPEND references -r:${VELTO_MANAGED_FOLDER}/${reference}.dll)
        list(APPEND dependencies ${reference} ${VELTO_MANAGED_FOLDER}/${reference}.dll)
    endforeach()
    foreach(file IN LISTS arg_FILES)
        get_filename_component(fileName ${file} NAME)
        add_custom_command(
            OUTPUT ${VELTO_MANAGED_FOLDER}/${fileName}
            COMMAND ${CMAKE_COMMAND} -E copy ${file} ${VELTO_MANAGED_FOLDER}/
            DEPENDS ${file})
        list(APPEND references -r:${VELTO_MANAGED_FOLDER}/${fileName})
        list(APPEND dependencies ${VELTO_MANAGED_FOLDER}/${fileName})
    endforeach()
    foreach(library IN LISTS VELTO_CLASS_LIBRARIES)
        list(APPEND references -r:${VELTO_MANAGED_FOLDER}/${library}.dll)
    endforeach()
    add_custom_command(
        OUTPUT ${output} ${output}.mdb
        COMMAND ${MCS} ${VELTO_MCS_FLAGS} -nostdlib -out:${output} ${references} ${sources}
        DEPENDS ${dependencies}
        COMMENT "Compiling ${name}.dll"
        COMMAND_EXPAND_LISTS VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${output})
    set_property(TARGET ${name} PROPERTY VELTO_ASSEMBLY_FILES ${output} ${output}.mdb)
endfunction()

# velto_add_managed_folder(TARGET FOLDER FILE...): copies the class libraries and the given assemblies and symbol
# files into FOLDER/Managed. The copies are the target's VELTO_MANAGED_FOLDER_FILES, on which the builder's run over
# that data folder depends, since it writes their checksums.
function(velto_add_managed_folder target folder)
    set(outputs)
    foreach(file IN LISTS classLibraryFiles ARGN)
        get_filename_component(fileName ${file} NAME)
        add_custom_command(
            OUTPUT ${folder}/Managed/${fileName}
            COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/Managed/
            DEPENDS ${file})
        list(APPEND outputs ${folder}/Managed/${fileName})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    set_property(TARGET ${target} PROPERTY VELTO_MANAGED_FOLDER_FILES ${outputs})
endfunction()

# velto_assembly_files(RESULT ASSEMBLY...): the files of assemblies made by velto_add_assembly.
function(velto_assembly_files result)
    set(files)
    foreach(assembly IN LISTS ARGN)
        get_property(assemblyFiles TARGET ${assembly} PROPERTY VELTO_ASSEMBLY_FILES)
        list(APPEND files ${assemblyFiles})
    endforeach()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# velto_link_ahead_of_time_code(TARGET ASSEMBLY_NAME...): compiles the class libraries and the named assemblies ahead of
# time, links the code into TARGET and lets it run in full ahead-of-time mode. Each assembly is compiled once for all
# executables. Double-precision intermediates, as the script API promises.
function(velto_link_ahead_of_time_code target)
    set(objects)
    set(declarations)
    set(modules)
    foreach(name IN LISTS VELTO_CLASS_LIBRARIES ARGN)
        set(object ${PROJECT_BINARY_DIR}/AheadOfTime/${name}.o)
        if(NOT TARGET AheadOfTime_${name})
            add_custom_command(
                OUTPUT ${object}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/AheadOfTime/${name}.temp
                COMMAND ${CMAKE_COMMAND} -E env MONO_PATH=${VELTO_MANAGED_FOLDER}
                        ${MONO_EXECUTABLE} --debug -O=-float32
                        --aot=full,static,outfile=${object},temp-path=${PROJECT_BINARY_DIR}/AheadOfTime/${name}.temp
                        ${VELTO_MANAGED_FOLDER}/${name}.dll > ${PROJECT_BINARY_DIR}/AheadOfTime/${name}.log
                # The compiler leaves its assembly text behind, over 100 MB for the class library.
                COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/AheadOfTime/${name}.temp
                DEPENDS ${VELTO_MANAGED_FOLDER}/${name}.dll
                COMMENT "Compiling ${name}.dll ahead of time")
            add_custom_target(AheadOfTime_${name} DEPENDS ${object})
        endif()
        add_dependencies(${target} AheadOfTime_${name})
        list(APPEND objects ${object})
        string(MAKE_C_IDENTIFIER ${name} symbol)
        string(APPEND declarations "extern void* mono_aot_module_${symbol}_info;\n")
        string(APPEND modules "    static_cast<void**>(mono_aot_module_${symbol}_info),\n")
    endforeach()
    set(source ${PROJECT_BINARY_DIR}/AheadOfTime/${target}Modules.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/AheadOfTimeModules.cpp.in ${source} @ONLY)
    target_sources(${target} PRIVATE ${source} ${objects})
    set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
endfunction()
