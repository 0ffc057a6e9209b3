/*
 * Checks the text EGDIPException builds. Each status picks a fixed message, a Win32 error adds the
 * system's own text, a status without a message gives empty text, and an exception built from text
 * alone carries gpsInvalidParameter.
 */
#include "graphics/backend/gp_exception.h"

#include "platform/format.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Pairs a status with the exact message expected for it.
struct StatusCase {
    TVelkGPStatus Status;
    const char* Message;
};

// INSTANTIATE_TEST_SUITE_P below runs StatusChoosesTheMessage once for each StatusCase.
class GPExceptionMessage : public ::testing::TestWithParam<StatusCase> {};

TEST_P(GPExceptionMessage, StatusChoosesTheMessage)
{
    // Built from the status alone; Status gives the same value back.
    const EGDIPException e(GetParam().Status);
    EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().Message));
    EXPECT_EQ(e.Status(), GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GPExceptionMessage,
    ::testing::Values(StatusCase{gpsOk, "Nominal"}, StatusCase{gpsGenericError, "Generic GDI+ Error"},
                      StatusCase{gpsInvalidParameter, "Invalid Parameter for GDI+ function"},
                      StatusCase{gpsOutOfMemory, "Out Of Memory in GDI+ layer"},
                      StatusCase{gpsObjectBusy, "GDI+ Object Busy"},
                      StatusCase{gpsInsufficientBuffer, "Insufficient Buffer for GDI+"},
                      StatusCase{gpsNotImplemented, "Not Implemented in GDI+"},
                      StatusCase{gpsWrongState, "Wrong State in GDI+"},
                      StatusCase{gpsAborted, "Operation was aborted in GDI+"},
                      StatusCase{gpsFileNotFound, "Image File or Metafile cannot be found"},
                      StatusCase{gpsValueOverflow, "Value Overflow in GDI+"},
                      StatusCase{gpsAccessDenied, "Access Denied in GDI+"},
                      StatusCase{gpsUnknownImageFormat, "Unknown GDI+ Image Format"},
                      StatusCase{gpsFontFamilyNotFound, "GDI+ Font Family Not Found"},
                      StatusCase{gpsFontStyleNotFound, "GDI+ Font Style Not Found"},
                      StatusCase{gpsNotTrueTypeFont, "Not True Type Font"},
                      StatusCase{gpsUnsupportedGdiplusVersion, "Unsupported GDI+ Version"},
                      StatusCase{gpsGdiplusNotInitialized, "GDI+ Not Initialized"},
                      StatusCase{gpsPropertyNotFound, "GDI+ Property Not Found"},
                      StatusCase{gpsPropertyNotSupported, "Property Not Supported by GDI+"}));

TEST(GPException, Win32ErrorCarriesTheSystemMessage)
{
    // The text passed with gpsWin32Error follows the fixed prefix.
    EXPECT_EQ(EGDIPException(gpsWin32Error, u"Access is denied."_qs).Message(),
              u"GDI+ Win32 Error: Access is denied."_qs);
}

TEST(GPException, UnknownStatusGivesAnEmptyMessage)
{
    // A status cast from a bare number with no table entry still reports that number.
    const EGDIPException e(static_cast<TVelkGPStatus>(21));
    EXPECT_TRUE(e.Message().isEmpty());
    EXPECT_EQ(e.Status(), 21);
}

TEST(GPException, FixedTextKeepsItsStatus)
{
    // Format puts the class name into the GPNoOwner text; without a status the exception reports
    // gpsInvalidParameter.
    const EGDIPException e(Format(messages::GPNoOwner, u"TVelkGPPath"_qs));
    EXPECT_EQ(e.Message(), u"TVelkGPPath has no owner"_qs);
    EXPECT_EQ(e.Status(), gpsInvalidParameter);
    // A status given after the text replaces that default.
    EXPECT_EQ(EGDIPException(u"x"_qs, gpsWrongState).Status(), gpsWrongState);
}

} // namespace
} // namespace velk
