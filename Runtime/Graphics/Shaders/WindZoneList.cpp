/*
 * Builds the list on the first call and returns it afterwards.
 */
#include "Graphics/Shaders/WindZoneList.h"

WindZoneList& GetWindZoneList()
{
    static WindZoneList s_List;
    return s_List;
}
