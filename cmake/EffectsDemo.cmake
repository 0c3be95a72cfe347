# The effects kit's demonstration: the same player, with a data folder of its own built from the toolkit's content
# (Content/Effects, with its Demo.settings as the settings) and the engine's built-in assets and shaders. It stands
# outside the game's flow: the game never loads its scene.
set(effectsDemoFolder ${PROJECT_BINARY_DIR}/EffectsDemo)
add_executable(EffectsDemo ${PROJECT_SOURCE_DIR}/Runtime/Player/Main.cpp)
target_link_libraries(EffectsDemo PRIVATE Player)
set_target_properties(EffectsDemo PROPERTIES OUTPUT_NAME morik RUNTIME_OUTPUT_DIRECTORY ${effectsDemoFolder}
                                             ENABLE_EXPORTS ON)
velto_link_ahead_of_time_code(EffectsDemo VeltoEngine ${VELTO_GAME_ASSEMBLIES})
velto_assembly_files(effectsDemoAssemblyFiles VeltoEngine ${VELTO_GAME_ASSEMBLIES})
velto_add_managed_folder(EffectsDemoManagedFolder ${effectsDemoFolder}/Data ${effectsDemoAssemblyFiles})
get_property(effectsDemoManagedFiles TARGET EffectsDemoManagedFolder PROPERTY VELTO_MANAGED_FOLDER_FILES)
file(GLOB_RECURSE effectsDemoContent CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Content/Effects/*
                                                       ${PROJECT_SOURCE_DIR}/Content/Builtin/*
                                                       ${PROJECT_SOURCE_DIR}/Content/Shaders/*)
set(effectsDemoSources ${PROJECT_BINARY_DIR}/EffectsDemoContent)
add_custom_command(
    OUTPUT ${effectsDemoFolder}/Data/mainData
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${effectsDemoSources}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Content/Effects ${effectsDemoSources}/Effects
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Content/Builtin ${effectsDemoSources}/Builtin
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Content/Shaders ${effectsDemoSources}/Shaders
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/Content/Effects/Demo/Demo.settings
            ${effectsDemoSources}/Settings.yaml
    # Before the builder, whose checksum list of the data folder names it too.
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Content/Effects/Sheets
            ${effectsDemoFolder}/Data/Sheets
    COMMAND ${VELTO_RUN_TOOL} $<TARGET_FILE:Builder> ${effectsDemoSources} ${effectsDemoFolder}/Data ${effectsDemoFolder}/Data/Bundles
    DEPENDS Builder EffectsDemoManagedFolder ${effectsDemoAssemblyFiles} ${effectsDemoManagedFiles}
            ${effectsDemoContent}
    COMMENT "Building the effects demonstration's data")
add_custom_target(EffectsDemoData ALL DEPENDS ${effectsDemoFolder}/Data/mainData)
add_dependencies(EffectsDemo EffectsDemoData EffectsDemoManagedFolder)
