#pragma once

#include <QString>
#include <ostream>

// Lets failed expectations show QStrings as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
