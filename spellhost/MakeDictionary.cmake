# Builds a main dictionary file of the spell pack from a word list (one word a line, UTF-8):
#   cmake -DWORDS=<list> -DOUT=<file.adm> -P MakeDictionary.cmake
# The file is the header line "#spell-dictionary 1" and the list's words, one a line.
file(READ "${WORDS}" words)
string(REPLACE "\r" "" words "${words}")
file(WRITE "${OUT}" "#spell-dictionary 1\n${words}")
