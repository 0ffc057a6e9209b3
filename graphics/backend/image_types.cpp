/*
 * Decodes the pixel-format ordinal from a format code and fills colour matrices with the identity.
 */
#include "graphics/backend/image_types.h"

namespace velk {

TVelkGPPixelFormat TVelkGPPixelFormatRec::Format() const
{
    // Only the low byte counts. For example, 0x0026200A gives 10, pf32bppARGB. Any ordinal past
    // pf64bppPARGB maps to pfUndefined.
    const std::uint32_t ordinal = PixelFormat & 0xFF;
    return ordinal <= pf64bppPARGB ? static_cast<TVelkGPPixelFormat>(ordinal) : pfUndefined;
}

void TVelkGPColorMatrix::Identity()
{
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            M[row][column] = row == column ? 1.0f : 0.0f;
}

TVelkGPColorMatrix TVelkGPColorMatrix::IdentityMatrix()
{
    TVelkGPColorMatrix result;
    result.Identity();
    return result;
}

} // namespace velk
