#pragma once

#include <QString>

// The file name of a PDF report: what the save dialog offers and what a typed name becomes.
namespace ReportFileName {

// folder/SHOTNAME.pdf for the shot file shotFileName ("IR_0031.bmp" gives "IR_0031.pdf").
QString suggested(const QString& folder, const QString& shotFileName);

// The chosen name with ".pdf" added unless it already ends in ".pdf" (any case), so the report
// always carries the suffix by which PDF programs are found. Empty stays empty.
QString withPdfSuffix(const QString& chosen);

}
