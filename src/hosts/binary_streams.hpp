// Standard output and standard error as byte streams on every platform.
#pragma once

namespace rhombic {

// Makes what is written to standard output and standard error reach them byte for byte: on
// Windows the C runtime would write each "\n" as "\r\n". Elsewhere it does nothing.
void useBinaryStandardStreams();

}  // namespace rhombic
