# Copies the text file SOURCE to DESTINATION with Windows line ends ("\r\n"), so that every
# editor on Windows shows it as lines. Run with -DSOURCE=<file> -DDESTINATION=<file>.
cmake_policy(VERSION 3.20)
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${DESTINATION} "${text}")
