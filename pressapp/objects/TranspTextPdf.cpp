// CTranspText: the fillable text field a text makes on a PDF page through the PDF component.
#include <cmath>
#include <cstring>
#include "PdfDispatch.h"
#include "TranspText.h"
#include "UtilFn.h"

namespace {

long ToDots(long units, double scale, long res)
{
    return (long)std::floor(units * scale * res + 0.5);
}

// A failed call ends the field: the guard logs it and the calls after it are not made.
void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw hr;
}

}  // namespace

void CTranspText::CreateOnPDFPage(IDispatch* pPDFDriver, BOOL bWithText)
{
    CreateOnPDFPage(pPDFDriver, bWithText, nullptr);
}

void CTranspText::CreateOnPDFPage(IDispatch* pPDFDriver, BOOL bWithText, CDC* pPageDC)
{
    DEF_TRY("CTranspText::CreateOnPDFPage")
        if (!pPDFDriver)
            return;
        long res = 0;
        Check(PdfGetI4(pPDFDriver, PDFID_RESOLUTION, res));
        CRect client(0, 0, 0, 0);
        GetTextRect(&client);
        const BOOL multiLine = client.Height() > GetStringSize("").cy;
        // The place on paper comes from document units, so that it does not depend on the
        // zoom of the view the document happens to be shown in.
        CRect r(0, 0, 0, 0);
        GetAlignRect(&r);
        r.NormalizeRect();
        const double scale = GetUnitScale();
        POINT corners[2] = {{ToDots(r.left, scale, res), ToDots(r.top, scale, res)},
                            {ToDots(r.right, scale, res), ToDots(r.bottom, scale, res)}};
        HDC dc = pPageDC ? pPageDC->GetSafeHdc() : nullptr;
        if (dc)
            ::LPtoDP(dc, corners, 2);
        VARIANT args[5] = {PdfString(GetObjectName()), PdfI4(corners[0].x), PdfI4(corners[0].y),
                           PdfI4(corners[1].x), PdfI4(corners[1].y)};
        VARIANT result;
        ::VariantInit(&result);
        const HRESULT created = PdfCall(pPDFDriver, PDFID_TEXTFIELD, args, 5, &result);
        ::VariantClear(&args[0]);
        ::VariantClear(&result);
        Check(created);
        const LOGFONTA& lf = m_TextStyle.logFont;
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
        Check(PdfPutI4(pPDFDriver, PDFID_FIELD_CHARSET, lf.lfCharSet));
        // The component takes 0 (its default) to 1000 points; a larger style is set at the most.
        const long points = m_TextStyle.pointSize < 0 ? 0 : m_TextStyle.pointSize > 1000 ? 1000 : m_TextStyle.pointSize;
        Check(PdfPutI4(pPDFDriver, PDFID_FIELD_FONTSIZE, points));
        Check(PdfPutString(pPDFDriver, PDFID_FIELD_FACE, face));
        Check(PdfPutBool(pPDFDriver, PDFID_FIELD_ITALIC, lf.lfItalic != 0));
        Check(PdfPutBool(pPDFDriver, PDFID_FIELD_UNDERLINE, lf.lfUnderline != 0));
        Check(PdfPutBool(pPDFDriver, PDFID_FIELD_STRIKEOUT, lf.lfStrikeOut != 0));
        Check(PdfPutI4(pPDFDriver, PDFID_FIELD_COLOR, (long)m_TextStyle.color));
        Check(PdfPutBool(pPDFDriver, PDFID_FIELD_MULTILINE, multiLine));
        Check(PdfPutI4(pPDFDriver, PDFID_FIELD_BACKGROUND, 0xFFFFFF));
        Check(PdfPutString(pPDFDriver, PDFID_FIELD_VALUE, bWithText ? (const char*)GetText() : ""));
    DEF_CATCH_VOID
}
