# The player: the executable morik with its data folder beside it, which the builder fills from Content/.
set(gameFolder ${PROJECT_BINARY_DIR}/Morik)
add_executable(morik ${PROJECT_SOURCE_DIR}/Runtime/Player/Main.cpp)
target_link_libraries(morik PRIVATE Player)
set_target_properties(morik PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${gameFolder} ENABLE_EXPORTS ON)
velto_link_ahead_of_time_code(morik VeltoEngine ${VELTO_GAME_ASSEMBLIES})
file(GLOB_RECURSE gameContent CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Content/*)
# The builder runs the game's scripts to make their objects, so it waits for the assemblies in the data folder.
velto_assembly_files(gameAssemblyFiles VeltoEngine ${VELTO_GAME_ASSEMBLIES})
get_property(gameManagedFiles TARGET PlayerManagedFolder PROPERTY VELTO_MANAGED_FOLDER_FILES)
add_custom_command(
    OUTPUT ${gameFolder}/Data/mainData
    COMMAND ${VELTO_RUN_TOOL} $<TARGET_FILE:Builder> ${PROJECT_SOURCE_DIR}/Content ${gameFolder}/Data ${gameFolder}/Data/Bundles
    DEPENDS Builder PlayerManagedFolder ${gameAssemblyFiles} ${gameManagedFiles} ${gameContent}
    COMMENT "Building the game's data")
velto_add_device_fonts(${gameFolder}/Data)
add_custom_target(GameData ALL DEPENDS ${gameFolder}/Data/mainData)
add_dependencies(morik GameData PlayerManagedFolder)
