#pragma once

#include <QString>

namespace ardl {

// Loads libcurl, which the program loads at its first use: "" when it is
// there, else the reason it could not be loaded (see LazyLibrary::load).
QString LoadCurlLibrary();

} // namespace ardl
