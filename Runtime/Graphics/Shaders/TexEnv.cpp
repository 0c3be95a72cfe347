#include "Graphics/Shaders/TexEnv.h"

namespace Fenwright
{
TexEnv::TexEnv()
{
    for (std::size_t i = 0; i < 4; ++i)
        matrix[i * 5] = 1.0f;
}
} // namespace Fenwright
