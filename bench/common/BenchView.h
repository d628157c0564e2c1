// The page view of the benchmarks that need nothing else of it: it answers the printer questions
// itself with an A4 printer at 600 dpi, so no printer is asked. Included by the one source file of
// a benchmark program (it defines the class's run-time information).
#pragma once
#include "ViewBench.h"

class BenchView : public CLeafmarkView {
    DECLARE_DYNCREATE(BenchView)
protected:
    BOOL GetPrinterMetrics(PRINTERMETRICS& m) override
    {
        bench::A4PrinterMetrics(m);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(BenchView, CLeafmarkView)
