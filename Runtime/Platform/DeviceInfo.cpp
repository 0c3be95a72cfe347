#include "Platform/DeviceInfo.h"

#include <sys/utsname.h>

namespace
{
const utsname& GetSystemName()
{
    static const utsname s_Name = [] {
        utsname name{};
        uname(&name);
        return name;
    }();
    return s_Name;
}
} // namespace

const std::string& GetOperatingSystemText()
{
    static const std::string s_Text = std::string(GetSystemName().sysname) + " " + GetSystemName().release;
    return s_Text;
}

const std::string& GetMachineModel()
{
    static const std::string s_Model = GetSystemName().machine;
    return s_Model;
}
