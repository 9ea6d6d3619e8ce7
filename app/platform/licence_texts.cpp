#include "app/platform/licence_texts.h"

namespace tarvol {

QString LicenceTextsPlace() {
#ifdef Q_OS_WIN
  // The zip's folder: LICENSES\Qt beside tarvol.exe.
  return QStringLiteral("in the folder LICENSES\\Qt beside tarvol.exe (LGPL-3.txt, GPL-3.txt)");
#else
  // Debian's base system keeps them for every package.
  return QStringLiteral("in /usr/share/common-licenses (LGPL-3, GPL-3)");
#endif
}

}  // namespace tarvol
