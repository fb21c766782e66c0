// Whether two file names name one file. Reads the file system; changes nothing.
#pragma once

#include <string>

namespace rhombic {

// Whether `a` and `b` name one file: the same file where both exist (through a hard link or
// a linked folder too), else the same absolute path once "." and ".." are read and the links
// of the folders that exist are followed: "x", "./x" and "d/../x" are one file.
bool namesOneFile(const std::string& a, const std::string& b);

}  // namespace rhombic
