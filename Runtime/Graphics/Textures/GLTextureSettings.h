// The sampling settings that every texture stores: filter, anisotropy, mip bias and wrap mode. A plain value.
#pragma once

#include <cstdint>

struct GLTextureSettings
{
    static constexpr std::int32_t kFilterNearest = 0;
    static constexpr std::int32_t kFilterBilinear = 1;
    static constexpr std::int32_t kFilterTrilinear = 2;
    static constexpr std::int32_t kWrapRepeat = 0;
    static constexpr std::int32_t kWrapClamp = 1;

    std::int32_t m_FilterMode = kFilterBilinear;
    // 0 means none.
    std::int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    std::int32_t m_WrapMode = kWrapRepeat;

    static constexpr const char* GetTypeString() { return "GLTextureSettings"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }

    // Clamps the filter to 0..2 and the wrap mode to 0..1.
    void CheckConsistency();
    void Reset() { *this = GLTextureSettings{}; }
};
