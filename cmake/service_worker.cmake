# Writes the page's service worker (TEMPLATE to DESTINATION) with the name of its cache made
# from the page's files (FILES, a ;-list): the SHA-256 of their SHA-256s. A build that changes
# any of them gives the browser a new worker, which keeps the new files in a cache of their
# own, so a visitor never gets files of two builds in one page.
cmake_policy(VERSION 3.20)
set(sums "")
foreach(name IN LISTS FILES)
  file(SHA256 ${name} sum)
  string(APPEND sums "${sum}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@PAGE_VERSION@" "${version}" text "${text}")
file(WRITE ${DESTINATION} "${text}")
