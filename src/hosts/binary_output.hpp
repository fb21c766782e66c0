// Standard output as a byte stream on every platform.
#pragma once

namespace rhombic {

// Makes what is written to standard output reach it byte for byte: on Windows the C runtime
// would write each "\n" as "\r\n". Elsewhere it does nothing.
void useBinaryStandardOutput();

}  // namespace rhombic
