# Copies the script SOURCE to DESTINATION without its source-map comment, so that no browser
# asks the server for a map the page does not ship.
cmake_policy(VERSION 3.20)
file(READ ${SOURCE} text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
file(WRITE ${DESTINATION} "${text}")
