// One force source of the world as the external-forces module sees it during one step. Not built yet.
#pragma once

struct ForceSource
{
};
