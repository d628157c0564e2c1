// CTranspText: the fillable text field a text makes on a PDF page through the PDF component.
#include <cmath>
#include <cstring>
#include "DispatchCalls.h"
#include "TranspText.h"
#include "UtilFn.h"

namespace {

// Dispatch identifiers of the PDF component.
enum : DISPID {
    PDF_RESOLUTION = 0x24,
    PDF_FIELD_BACKGROUND = 0xB2,
    PDF_FIELD_FACE = 0xB6,
    PDF_FIELD_CHARSET = 0xB7,
    PDF_FIELD_ITALIC = 0xB9,
    PDF_FIELD_UNDERLINE = 0xBA,
    PDF_FIELD_STRIKEOUT = 0xBB,
    PDF_FIELD_FONTSIZE = 0xBC,
    PDF_FIELD_COLOR = 0xBD,
    PDF_FIELD_VALUE = 0xCF,
    PDF_FIELD_MULTILINE = 0xD0,
    PDF_TEXT_FIELD = 0xDE
};

long ToDots(long units, double scale, long res)
{
    return (long)std::floor(units * scale * res + 0.5);
}

}  // namespace

void CTranspText::CreateOnPDFPage(IDispatch* pPDFDriver, BOOL bWithText)
{
    DEF_TRY("CTranspText::CreateOnPDFPage")
        const long res = DispGetI4(pPDFDriver, PDF_RESOLUTION);
        CRect client(0, 0, 0, 0);
        GetTextRect(&client);
        const BOOL multiLine = client.Height() > GetStringSize("").cy;
        // The place on paper comes from document units, so that it does not depend on the
        // zoom of the view the document happens to be shown in.
        CRect r(0, 0, 0, 0);
        GetAlignRect(&r);
        const double scale = GetUnitScale();
        DispCallTextRect(pPDFDriver, PDF_TEXT_FIELD, GetObjectName(), ToDots(r.left, scale, res),
                         ToDots(r.top, scale, res), ToDots(r.right, scale, res), ToDots(r.bottom, scale, res));
        const LOGFONTA& lf = m_TextStyle.logFont;
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
        DispPutI4(pPDFDriver, PDF_FIELD_CHARSET, lf.lfCharSet);
        DispPutI4(pPDFDriver, PDF_FIELD_FONTSIZE, m_TextStyle.pointSize);
        DispPutText(pPDFDriver, PDF_FIELD_FACE, face);
        DispPutBool(pPDFDriver, PDF_FIELD_ITALIC, lf.lfItalic != 0);
        DispPutBool(pPDFDriver, PDF_FIELD_UNDERLINE, lf.lfUnderline != 0);
        DispPutBool(pPDFDriver, PDF_FIELD_STRIKEOUT, lf.lfStrikeOut != 0);
        DispPutI4(pPDFDriver, PDF_FIELD_COLOR, (long)m_TextStyle.color);
        DispPutBool(pPDFDriver, PDF_FIELD_MULTILINE, multiLine);
        DispPutI4(pPDFDriver, PDF_FIELD_BACKGROUND, 0xFFFFFF);
        DispPutText(pPDFDriver, PDF_FIELD_VALUE, bWithText ? (const char*)GetText() : "");
    DEF_CATCH_VOID
}
