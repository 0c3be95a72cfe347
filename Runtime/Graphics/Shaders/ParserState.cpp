/*
 * Starts from the member defaults and gives the four fog values property names, so they are looked
 * up when a pass is applied.
 */
#include "Graphics/Shaders/ParserState.h"

#include "Graphics/Shaders/FastPropertyName.h"

namespace Fenwright
{
ParserState ParserState::MakeDefault()
{
    ParserState state;
    state.fogColor.property = FastPropertyName::Init("velto_FogColor");
    state.fogStart.property = FastPropertyName::Init("velto_FogStart");
    state.fogEnd.property = FastPropertyName::Init("velto_FogEnd");
    state.fogDensity.property = FastPropertyName::Init("velto_FogDensity");
    return state;
}
} // namespace Fenwright
