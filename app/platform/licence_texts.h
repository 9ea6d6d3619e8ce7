#pragma once

#include <QString>

namespace tarvol {

// Where the player finds the full texts of the GNU GPL and LGPL under which
// Qt comes with the game, as a phrase that ends a sentence: beside the
// program in the Windows folder, in the system's common licences on Linux.
QString LicenceTextsPlace();

}  // namespace tarvol
