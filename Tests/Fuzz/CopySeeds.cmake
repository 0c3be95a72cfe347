# cmake -DFROM=FOLDER -DTO=FOLDER -P CopySeeds.cmake: copies the files at the top of a data folder, which are the
# serialized files, and leaves the assemblies in its Managed folder and its checksum list behind.
file(GLOB files LIST_DIRECTORIES false ${FROM}/*)
list(FILTER files EXCLUDE REGEX "/checksums$")
file(COPY ${files} DESTINATION ${TO})
