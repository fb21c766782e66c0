// Arbitrary-size unsigned integers for exact decimal conversion. Pure.
#include "console/big_unsigned.hpp"
