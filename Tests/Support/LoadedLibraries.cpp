/*
 * Visits each loaded object and reopens it by name with RTLD_NODELETE, which pins it until the
 * process ends.
 */
#include "Tests/Support/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

void KeepLoadedLibrariesLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD touches only what is already loaded; the main program reports an empty
            // name and is passed over.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
