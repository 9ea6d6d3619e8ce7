#pragma once

// The licence texts: where the About window's notice of Qt sends the player
// for the GNU GPL and LGPL.
//
// | system        | on its own                        | the program                               | held by |
// |---------------|-----------------------------------|-------------------------------------------|---------|
// | Debian        | keeps the texts for every package | names /usr/share/common-licenses          | a       |
// | Windows, Wine | nothing                           | ships them in LICENSES\Qt beside the .exe | a, b    |
//
// The tests (ctest names):
// a. AboutWindowTest.QtsNoticeStandsUnderTheGamesNoticeAndItsLinkTellsTheRest
// b. Windows.Notices (the zip's notices)

#include <QString>

namespace tarvol {

// Where the player finds the full texts of the GNU GPL and LGPL under which
// Qt comes with the game, as a phrase that ends a sentence: beside the
// program in the Windows folder, in the system's common licences on Linux.
QString LicenceTextsPlace();

}  // namespace tarvol
