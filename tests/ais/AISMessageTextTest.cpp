#include "ais/AISMessageText.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(AISMessageText, CellFormats)
{
    struct TWrite {
        TAISCellFormat Cell;
        uint32_t Raw;
        const char* Text;
    };
    const TWrite writes[] = {
        {CF_U, 0xFFFFFFFFu, "4294967295"}, {CF_I, 0xFFFFFF81u, "-127"}, {CF_I, 200, "200"},
        {CF_B, 1, "TRUE"},                 {CF_B, 0, "FALSE"},          {CF_P, 1, "-1"},
        {CF_P, 0, "0"},                    {CF_C, 524287, "524287"},    {CF_S, 300, "300"},
    };
    for (const TWrite& w : writes)
        EXPECT_EQ(AISFormatCell(w.Cell, w.Raw), QLatin1String(w.Text)) << w.Text;

    struct TRead {
        TAISCellFormat Cell;
        const char* Text;
        bool Ok;
        uint32_t Raw;
    };
    const TRead reads[] = {
        // The unsigned range the writer produces, and the low bits of a negative number.
        {CF_U, "4294967295", true, 0xFFFFFFFFu},
        {CF_U, "-1", true, 0xFFFFFFFFu},
        {CF_U, "4294967296", true, 0},
        {CF_U, "12x", false, 0},
        {CF_U, "", false, 0},
        {CF_I, "-127", true, 0xFFFFFF81u},
        {CF_S, "7", true, 7},
        {CF_E, "1", true, 1},
        {CF_B, "true", true, 1},
        {CF_B, "TRUE", true, 1},
        {CF_B, "1", true, 0},
        {CF_B, "yes", true, 0},
        {CF_P, "-1", true, 1},
        {CF_P, "0", true, 0},
        {CF_P, "7", true, 1},
        {CF_P, "True", true, 1},
        {CF_P, "fAlSe", true, 0},
        {CF_P, "yes", false, 0},
        {CF_P, "", false, 0},
    };
    for (const TRead& r : reads) {
        uint32_t raw = 12345;
        EXPECT_EQ(AISParseCell(r.Cell, QLatin1String(r.Text), raw), r.Ok) << r.Text;
        if (r.Ok) {
            EXPECT_EQ(raw, r.Raw) << r.Text;
        }
    }
}
