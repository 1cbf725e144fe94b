#pragma once
// Which paper a page is printed on after the print dialog (and the page-setup dialog).
//
// Qt's print dialog on a CUPS queue (Qt 6.4) sets the printer's page size to the queue's
// default paper when the user accepts it without choosing a paper in its Properties: US Letter
// chosen in Page Setup came out on A4, laid out for A4 and sent to the queue as media=A4. Its
// page-setup dialog does the same when accepted unchanged, so Page Setup showed A4 afterwards.
// The page setup's choice is therefore put back when the paper after the dialog is the queue's
// default and not the page setup's, unless the user picked a paper in the dialog, which wins.
// Printing to a file has no queue and is left as it is.

#include <QSizeF>

namespace PrintPaper {

// Papers are given by their size in points, in either orientation; an empty size is unknown
// (no queue, as when printing to a file). Two papers are the same when their sides agree to
// within a point, the way a queue's sizes round the standard ones.
bool samePaper(const QSizeF& a, const QSizeF& b);

// True when the page setup's paper and orientation are to be applied again before drawing.
bool restorePageSetup(const QSizeF& pageSetup, const QSizeF& afterDialog, const QSizeF& queueDefault,
                      bool chosenInDialog);

}  // namespace PrintPaper
