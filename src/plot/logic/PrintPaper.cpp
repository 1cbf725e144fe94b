/*
 * Compares papers by their sorted sides, so orientation does not matter, and from that decides
 * whether the page setup must be applied again.
 */
#include "plot/logic/PrintPaper.h"

#include <algorithm>
#include <cmath>

namespace {

bool known(const QSizeF& s) { return s.width() > 0 && s.height() > 0; }

}  // namespace

bool PrintPaper::samePaper(const QSizeF& a, const QSizeF& b) {
  if (!known(a) || !known(b)) return false;
  const double a0 = std::min(a.width(), a.height()), a1 = std::max(a.width(), a.height());
  const double b0 = std::min(b.width(), b.height()), b1 = std::max(b.width(), b.height());
  return std::abs(a0 - b0) <= 1 && std::abs(a1 - b1) <= 1;
}

bool PrintPaper::restorePageSetup(const QSizeF& pageSetup, const QSizeF& afterDialog,
                                  const QSizeF& queueDefault, bool chosenInDialog) {
  // An unknown page setup must stop here: samePaper would report it as different below and so ask
  // for a restore.
  if (chosenInDialog || !known(pageSetup)) return false;
  return samePaper(afterDialog, queueDefault) && !samePaper(afterDialog, pageSetup);
}
